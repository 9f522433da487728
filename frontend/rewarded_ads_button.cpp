/*
 * Runs a load, show and reward cycle on the ads service, passing this component as the listener of
 * both calls. The load's answer raises isloaded, ShowAd lowers it, and a completed view continues
 * the game and then loads again. Waking loads nothing, so the first LoadAd has to come from a
 * caller.
 */
#include "frontend/rewarded_ads_button.h"

#include "frontend/monetisation_script.h"
#include "frontend/one_per_scene.h"
#include "platform/ads/ads.h"
#include "platform/core/world.h"

ph::Ref<RewardedAdsButton> RewardedAdsButton::instance;
// Static, so it is shared by all copies and outlives them; waking leaves it as it was.
bool RewardedAdsButton::isloaded = false;

void RewardedAdsButton::wake() {
    instance = this;
    _adUnitId = AdUnitId;
}

void RewardedAdsButton::LoadAd() {
    log("Loading rewarded Ad: " + _adUnitId);
    if (auto* ads = world().service<ph::Ads>()) ads->service().load(_adUnitId, this);
}

void RewardedAdsButton::ShowAd() {
    if (auto* ads = world().service<ph::Ads>()) ads->service().show(_adUnitId, this);
    isloaded = false;
}

void RewardedAdsButton::onAdLoaded(const std::string&) {
    log("ad Loaded");
    isloaded = true;
}

void RewardedAdsButton::onShowComplete(const std::string& adUnitId, ph::AdShowCompletion completion) {
    // An answer for another placement, or a view not completed, ends here with neither retry nor
    // reload.
    if (adUnitId != _adUnitId || completion != ph::AdShowCompletion::Completed) return;
    retryAfterVideo(*this);
    LoadAd();
}

void RewardedAdsButton::onAdFailedToLoad(const std::string& adUnitId, ph::AdLoadError error,
                                         const std::string& message) {
    // Only logged: isloaded keeps its value and no new load is started.
    log("Error loading Ad Unit " + adUnitId + ": " + ph::adErrorName(error) + " - " + message);
}

void RewardedAdsButton::onShowFailure(const std::string& adUnitId, ph::AdShowError error, const std::string& message) {
    log("Error showing Ad Unit " + adUnitId + ": " + ph::adErrorName(error) + " - " + message);
}

void RewardedAdsButton::checkContent(ph::ClassCheck& check) const {
    if (AdUnitId.empty()) check.fail("AdUnitId", "must not be empty: the placement id at the ads service");
    frontend::checkOnePerScene(check);
}

PH_COMPONENT(RewardedAdsButton, PH_FIELD(AdUnitId), PH_FIELD(_adUnitId), PH_FIELD(instance), PH_FIELD(isloaded),
             PH_OP(LoadAd), PH_OP(ShowAd), PH_CHECK(checkContent));
