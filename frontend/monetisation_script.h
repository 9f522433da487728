#pragma once
// The escape mode's ad service: interstitials when the player pauses, restarts, goes
// home or closes a task-complete panel, and the rewarded video that lets a caught
// player continue. The advertising SDK first, the second ads service
// (InterstitialAdExample, RewardedAdsButton) when the SDK has nothing ready; with no
// video anywhere the player continues at once.
//
// One lives for the whole run on a root kept across scene loads; the first to start
// is `instancee`. A later copy (the next visit to a scene that holds one) destroys its
// object at the end of that frame, but still initialises and loads once, as the first
// did. It keeps one interstitial and one rewarded ad object at the SDK, renewed after
// each close or reward.
#include <memory>
#include <string>

#include "platform/ads/ad_sdk.h"
#include "platform/core/component.h"

class MonetisationScript : public ph::Component {
public:
    // --- scene-set: the settings ads.sdk.* when left empty ---------------------
    std::string interstitialAdUnitID;
    std::string rewardedVideoAdUnitID;

    // The SDK's ad objects, held until replaced; not scene content.
    std::shared_ptr<ph::InterstitialAd> interstitialAd;
    std::shared_ptr<ph::RewardedAd> rewardedVideoAd;

    static ph::Ref<MonetisationScript> instancee;  // the one ad service; absent until one starts

    // --- lifecycle ---------------------------------------------------------
    void start() override;  // singleton, then the SDK's initialisation and both loads

    // --- operations (the HUD, the video offer) ---------------------------------
    void ShowInterstitial();      // nothing ready anywhere: nothing happens
    void showRewarded();          // nothing ready anywhere: the retry at once
    void RewardedVideoSuccess();  // time scale 1, the sound unpaused
    void LoadInterstitialAd();    // destroys the previous interstitial at the SDK
    void LoadRewardedVideoAd();   // drops the previous rewarded ad

    // --- the SDK's events ----------------------------------------------------
    void HandleOnAdClosed();
    void HandleUserEarnedReward(const ph::AdReward& reward);
    void HandleRewardedAdFailedToShow(const ph::AdError& error);

    void checkContent(ph::ClassCheck& check) const;
};

// GameManager.instance.RetryAgainAfterWatchedVideo(), or one log line from `caller`
// when the escape level is gone (a reward that comes after Home).
void retryAfterVideo(ph::Component& caller);
