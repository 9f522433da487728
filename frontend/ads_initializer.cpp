/*
 * Initialises the second ads service with itself as the listener, then turns a good answer into a
 * load request to the interstitial and the rewarded component, each looked up separately so that
 * the absence of one does not hold back the other.
 */
#include "frontend/ads_initializer.h"

#include "frontend/interstitial_ad_example.h"
#include "frontend/one_per_scene.h"
#include "frontend/rewarded_ads_button.h"
#include "platform/ads/ads.h"
#include "platform/core/world.h"

void AdsInitializer::wake() {
    _gameId = GameId;
    if (auto* ads = world().service<ph::Ads>()) ads->service().initialize(_gameId, _testMode, this);
}

void AdsInitializer::onInitializationComplete() {
    log("Ads initialization complete");
    if (InterstitialAdExample::instance)
        InterstitialAdExample::instance->LoadAd();
    else
        log("no InterstitialAdExample in this scene: the fallback interstitial is not loaded");
    if (RewardedAdsButton::instance)
        RewardedAdsButton::instance->LoadAd();
    else
        log("this Reference is NULL");
}

// Only logs: LoadAd is not called here, so a failed initialisation leads to no load of either
// placement.
void AdsInitializer::onInitializationFailed(ph::AdInitError error, const std::string& message) {
    log("Ads initialization failed: " + std::string(ph::adErrorName(error)) + " - " + message);
}

void AdsInitializer::checkContent(ph::ClassCheck& check) const { frontend::checkOnePerScene(check); }

PH_COMPONENT(AdsInitializer, PH_FIELD(GameId), PH_FIELD(_testMode), PH_FIELD(_gameId), PH_CHECK(checkContent));
