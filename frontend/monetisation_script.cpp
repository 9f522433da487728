/*
 * Chooses where an ad comes from: the advertising SDK's own if it is loaded, else the fallback
 * component of the second ads service; for a video with neither ready, the retry follows at once.
 * One ad of each kind is requested in start, ahead of need. After that the handlers renew the
 * stock, a closed interstitial and an earned reward each requesting the next ad. The object is
 * kept across scene loads, so GameManager and the fallback components, which may be absent, are
 * looked up at each use.
 */
#include "frontend/monetisation_script.h"

#include "escape/game_manager.h"
#include "frontend/ad_unit_ids.h"
#include "frontend/interstitial_ad_example.h"
#include "frontend/rewarded_ads_button.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

ph::Ref<MonetisationScript> MonetisationScript::instancee;

void retryAfterVideo(ph::Component& caller) {
    if (GameManager::instance)
        GameManager::instance->RetryAgainAfterWatchedVideo();
    else
        caller.world().log("no GameManager.instance: the retry after the video is skipped");
}

void MonetisationScript::start() {
    // 1. singleton: the first one stays; a copy goes at the end of this frame
    world().keepAcrossLoads(&object());
    if (instancee && instancee.get() != this)
        world().destroy(&object());
    else
        instancee = this;
    // An id set in the scene wins over the build's setting. Both must be filled in before the load
    // calls below, which read them at once.
    if (interstitialAdUnitID.empty()) interstitialAdUnitID = frontend::interstitialUnitId.in(world());
    if (rewardedVideoAdUnitID.empty()) rewardedVideoAdUnitID = frontend::rewardedUnitId.in(world());
    // 2.-4. also on a copy: nothing waits for the initialisation
    if (auto* ads = world().service<ph::Ads>()) ads->sdk().initialize();
    LoadInterstitialAd();
    LoadRewardedVideoAd();
}

void MonetisationScript::LoadInterstitialAd() {
    auto* ads = world().service<ph::Ads>();
    if (!ads) return;
    // The old ad is destroyed first, since the pointer to it is overwritten next.
    if (interstitialAd) interstitialAd->destroy();
    interstitialAd = ads->sdk().createInterstitial(interstitialAdUnitID);
    // The handler belongs to this one ad object, so each new ad is subscribed again; otherwise its
    // closing would not request the next.
    interstitialAd->onAdClosed.subscribe(this, &MonetisationScript::HandleOnAdClosed);
    interstitialAd->loadAd(ph::AdRequest::Builder().build());
}

void MonetisationScript::LoadRewardedVideoAd() {
    auto* ads = world().service<ph::Ads>();
    if (!ads) return;
    rewardedVideoAd = ads->sdk().createRewarded(rewardedVideoAdUnitID);  // the previous one is dropped, not destroyed
    rewardedVideoAd->onAdFailedToShow.subscribe(this, &MonetisationScript::HandleRewardedAdFailedToShow);
    rewardedVideoAd->onUserEarnedReward.subscribe(this, &MonetisationScript::HandleUserEarnedReward);
    rewardedVideoAd->loadAd(ph::AdRequest::Builder().build());
}

// With no ad ready at either source this returns without showing or logging anything, and callers
// such as UIManager::Pause simply carry on.
void MonetisationScript::ShowInterstitial() {
    if (interstitialAd && interstitialAd->isLoaded()) {
        interstitialAd->show();
    } else if (InterstitialAdExample::isLoaded) {
        if (InterstitialAdExample::instance)
            InterstitialAdExample::instance->ShowAd();
        else
            log("no InterstitialAdExample in this scene: the fallback interstitial is not shown");
    }
}

void MonetisationScript::showRewarded() {
    if (rewardedVideoAd && rewardedVideoAd->isLoaded()) {
        rewardedVideoAd->show();
    } else if (RewardedAdsButton::isloaded && RewardedAdsButton::instance) {
        RewardedAdsButton::instance->ShowAd();
    } else {
        // No video ready anywhere: the player continues without one. A ready flag left
        // by a scene that is gone counts as none.
        if (RewardedAdsButton::isloaded) log("no RewardedAdsButton in this scene: the fallback video is not shown");
        retryAfterVideo(*this);
    }
}

// Sets time running again after a video; audio that is not paused is left alone.
void MonetisationScript::RewardedVideoSuccess() {
    world().setTimeScale(1);
    if (auto* audio = world().service<ph::Audio>(); audio && audio->paused()) audio->setPaused(false);
}

void MonetisationScript::HandleOnAdClosed() { LoadInterstitialAd(); }

// The retry comes before RewardedVideoSuccess, so the time scale ends at 1 whatever the retry did
// to it.
void MonetisationScript::HandleUserEarnedReward(const ph::AdReward&) {
    retryAfterVideo(*this);
    RewardedVideoSuccess();
    LoadRewardedVideoAd();
}

void MonetisationScript::HandleRewardedAdFailedToShow(const ph::AdError&) {}

void MonetisationScript::checkContent(ph::ClassCheck& check) const {
    if (check.object().parent()) check.fail("must sit on a root object, which alone can be kept across scene loads");
}

PH_COMPONENT(MonetisationScript, PH_FIELD(interstitialAdUnitID), PH_FIELD(rewardedVideoAdUnitID), PH_FIELD(instancee),
             PH_OP(ShowInterstitial), PH_OP(showRewarded), PH_OP(RewardedVideoSuccess), PH_OP(LoadInterstitialAd),
             PH_OP(LoadRewardedVideoAd), PH_OP(HandleOnAdClosed), PH_CHECK(checkContent));
