/*
 * Keeps one fallback interstitial in stock: LoadAd asks the service, onAdLoaded raises the shared
 * isLoaded flag, and ShowAd uses the ad up and asks for the next.
 */
#include "frontend/interstitial_ad_example.h"

#include "frontend/one_per_scene.h"
#include "platform/ads/ads.h"
#include "platform/core/world.h"

// Being static, the flag can outlive the component that raised it, so MonetisationScript also
// tests instance before a show.
bool InterstitialAdExample::isLoaded = false;
ph::Ref<InterstitialAdExample> InterstitialAdExample::instance;

void InterstitialAdExample::wake() {
    instance = this;
    _adUnitId = AdUnitId;
}

void InterstitialAdExample::LoadAd() {
    log("Loading Ad: " + _adUnitId);
    if (auto* ads = world().service<ph::Ads>()) ads->service().load(_adUnitId, this);
}

void InterstitialAdExample::ShowAd() {
    log("Showing Ad: " + _adUnitId);
    if (auto* ads = world().service<ph::Ads>()) ads->service().show(_adUnitId, this);
    // The flag must drop before LoadAd: cleared afterwards, it could wipe out an answer onAdLoaded
    // had already given.
    isLoaded = false;
    LoadAd();
}

void InterstitialAdExample::onAdLoaded(const std::string&) { isLoaded = true; }

// Leaves isLoaded as it was; after ShowAd that is false, so ShowInterstitial passes over this
// fallback until a load succeeds.
void InterstitialAdExample::onAdFailedToLoad(const std::string& adUnitId, ph::AdLoadError error,
                                             const std::string& message) {
    log("Error loading Ad Unit: " + adUnitId + " - " + ph::adErrorName(error) + " - " + message);
}

void InterstitialAdExample::onShowFailure(const std::string& adUnitId, ph::AdShowError error,
                                          const std::string& message) {
    log("Error showing Ad Unit " + adUnitId + ": " + ph::adErrorName(error) + " - " + message);
}

void InterstitialAdExample::checkContent(ph::ClassCheck& check) const {
    if (AdUnitId.empty()) check.fail("AdUnitId", "must not be empty: the placement id at the ads service");
    frontend::checkOnePerScene(check);
}

PH_COMPONENT(InterstitialAdExample, PH_FIELD(AdUnitId), PH_FIELD(_adUnitId), PH_FIELD(isLoaded), PH_FIELD(instance),
             PH_OP(LoadAd), PH_OP(ShowAd), PH_CHECK(checkContent));
