#pragma once
// The main menu of scene "GUI": the privacy notice until it is accepted, the main menu
// (play, links out, exit with confirmation) and level select, whose open levels follow
// the saved "unlock". A level button stores its level under "Level" and loads
// "GamePlay". Every button first plays the click sound.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

class UI : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef PrivacyPanel;              // shown until the notice is accepted
    ph::ObjectRef MainMenu;
    ph::ObjectRef ExitPanel;                 // the quit confirmation
    ph::ObjectRef LevelSelection;
    ph::ObjectRef Loading;                   // shown while "GamePlay" loads
    std::vector<ph::ObjectRef> LevelLocks;   // one lock overlay per level, by level number
    ph::Ref<ph::AudioSource> AS;             // found on this object at start
    ph::AudioClipRef Click;                  // every button's click
    ph::ObjectRef MainMenuSFX;               // the menu's ambience, on once the notice is accepted

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // 60 frames a second
    void start() override;  // time scale 1, the open levels, the notice

    // --- operations (buttons) ------------------------------------------------
    void OnAccept();
    void OnPlay();
    void OnPrivacy();
    void OnMoreGames();
    void OnRateUs();
    void OnExit();
    void OnYes();
    void OnNo();
    void OnLevelSelectBack();
    void OnSelectLevel(int x);  // x: the level of the pressed button, 0..14

    // --- advertising event handlers: each writes one log line; nothing connects them --
    void onBannerAdShown();
    void onBannerAdFailToShow();
    void onBannerAdClick();
    void onBannerAdRefresh();
    void onAdsInitialization();
    void onInterstitialAdShown();
    void onInterstitialAdFailedToShow();
    void onInterstitialAdFailedToShown();
    void onInterstitialAdClicked();

    void checkContent(ph::ClassCheck& check) const;

private:
    void click();
};
