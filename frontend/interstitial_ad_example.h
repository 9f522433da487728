#pragma once
// The second ads service's interstitial placement: loaded once the service is up,
// shown by the escape menu's play and by the ad service when the advertising SDK has
// no interstitial ready. Each show starts loading the next one at once; a failed load
// is only logged and never retried.
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/core/component.h"

class InterstitialAdExample : public ph::Component, public ph::AdLoadListener, public ph::AdShowListener {
public:
    // --- scene-set ---------------------------------------------------------
    std::string AdUnitId = "Interstitial_Android";  // the placement id; required
    std::string _adUnitId;                          // the copy the calls use

    static bool isLoaded;                                // a fallback interstitial is ready
    static ph::Ref<InterstitialAdExample> instance;      // the last one to wake; absent once gone

    // --- lifecycle ---------------------------------------------------------
    void wake() override;

    // --- operations ----------------------------------------------------------
    void LoadAd();
    void ShowAd();

    // --- the service's answers -----------------------------------------------
    void onAdLoaded(const std::string& adUnitId) override;
    void onAdFailedToLoad(const std::string& adUnitId, ph::AdLoadError error, const std::string& message) override;
    void onShowFailure(const std::string& adUnitId, ph::AdShowError error, const std::string& message) override;
    void onShowStart(const std::string&) override {}
    void onShowClick(const std::string&) override {}
    void onShowComplete(const std::string&, ph::AdShowCompletion) override {}

    void checkContent(ph::ClassCheck& check) const;
};
