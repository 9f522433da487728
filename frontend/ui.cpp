#include "frontend/ui.h"

#include <cstdint>

#include "frontend/links.h"
#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

void UI::wake() { world().setTargetFrameRate(60); }

void UI::start() {
    world().setTimeScale(1);  // a level left through its fail or complete panel arrives at 0
    AS = object().getComponent<ph::AudioSource>();
    // Levels 0..unlock are open, "unlock" read afresh before every step. Level 0 is
    // always open, also for a negative "unlock" (a store edited by hand).
    for (size_t i = 0; i < LevelLocks.size() && (i == 0 || int64_t(i) <= int64_t(world().getInt(saved::unlock))); ++i)
        if (LevelLocks[i]) LevelLocks[i]->setActive(false);
    if (world().getInt(saved::PP) == 1) {
        PrivacyPanel->setActive(false);
        MainMenuSFX->setActive(true);
    }
}

void UI::click() {
    if (AS) AS->playOneShot(Click);
}

void UI::OnAccept() {
    click();
    PrivacyPanel->setActive(false);
    world().setInt(saved::PP, 1);
    MainMenuSFX->setActive(true);
}

void UI::OnPlay() {
    click();
    MainMenu->setActive(false);
    LevelSelection->setActive(true);
}

// The opener takes http: and https: links only; any other is refused with a log line.
void UI::OnPrivacy() {
    click();
    world().openUrl(frontend::privacyLink.in(world()));
}

void UI::OnMoreGames() {
    click();
    world().openUrl(frontend::moreGamesLink.in(world()));
}

void UI::OnRateUs() {
    click();
    world().openUrl(frontend::rateUsLink.in(world()));
}

void UI::OnExit() {
    click();
    ExitPanel->setActive(true);
    MainMenu->setActive(false);
}

void UI::OnYes() {
    click();
    world().requestQuit();
}

void UI::OnNo() {
    click();
    MainMenu->setActive(true);
    ExitPanel->setActive(false);
}

void UI::OnLevelSelectBack() {
    click();
    LevelSelection->setActive(false);
    MainMenu->setActive(true);
}

// No check of "unlock": a locked level's overlay covers its button.
void UI::OnSelectLevel(int x) {
    click();
    world().setInt(saved::Level, x);
    Loading->setActive(true);  // drawn in this frame; the switch comes at its end
    world().loadScene("GamePlay");
}

void UI::onBannerAdShown() { log("onBannerAdShown called"); }
void UI::onBannerAdFailToShow() { log("onBannerAdFailToShow called"); }
void UI::onBannerAdClick() { log("onBannerAdClick called"); }
void UI::onBannerAdRefresh() { log("onBannerAdRefresh called"); }
void UI::onAdsInitialization() { log("onAdsInitialization called"); }
void UI::onInterstitialAdShown() { log("onInterstitialAdShownEvent called"); }
void UI::onInterstitialAdFailedToShow() { log("onInterstitialAdFailedToShowEvent called"); }
void UI::onInterstitialAdFailedToShown() { log("onInterstitialAdFailedToShowEvent called"); }
void UI::onInterstitialAdClicked() { log("oonInterstitialAdClickedEvent called"); }

void UI::checkContent(ph::ClassCheck& check) const {
    for (const char* f : {"PrivacyPanel", "MainMenu", "ExitPanel", "LevelSelection", "Loading", "MainMenuSFX"})
        if (!check.target(f)) check.fail(f, "is required: the menu switches it");
}

PH_COMPONENT(UI, PH_FIELD(PrivacyPanel), PH_FIELD(MainMenu), PH_FIELD(ExitPanel), PH_FIELD(LevelSelection),
             PH_FIELD(Loading), PH_FIELD(LevelLocks), PH_FIELD(AS), PH_FIELD(Click), PH_FIELD(MainMenuSFX),
             PH_OP(OnAccept), PH_OP(OnPlay), PH_OP(OnPrivacy), PH_OP(OnMoreGames), PH_OP(OnRateUs), PH_OP(OnExit),
             PH_OP(OnYes), PH_OP(OnNo), PH_OP(OnLevelSelectBack), PH_OP(OnSelectLevel), PH_OP(onBannerAdShown),
             PH_OP(onBannerAdFailToShow), PH_OP(onBannerAdClick), PH_OP(onBannerAdRefresh),
             PH_OP(onAdsInitialization), PH_OP(onInterstitialAdShown), PH_OP(onInterstitialAdFailedToShow),
             PH_OP(onInterstitialAdFailedToShown), PH_OP(onInterstitialAdClicked), PH_CHECK(checkContent));
