#pragma once
// The second ads service's rewarded placement: the ad service's fallback when the
// advertising SDK has no rewarded video ready. A view watched to its end lets the
// caught player continue and loads the next video; a skipped one gives nothing and
// loads nothing.
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/core/component.h"

class RewardedAdsButton : public ph::Component, public ph::AdLoadListener, public ph::AdShowListener {
public:
    // --- scene-set ---------------------------------------------------------
    std::string AdUnitId = "Rewarded_Android";  // the placement id; required
    std::string _adUnitId;                      // the copy the calls use

    static ph::Ref<RewardedAdsButton> instance;  // the last one to wake; absent once gone
    static bool isloaded;                        // a fallback rewarded video is ready

    // --- lifecycle ---------------------------------------------------------
    void wake() override;

    // --- operations ----------------------------------------------------------
    void LoadAd();
    void ShowAd();  // does not reload: only a completed view does

    // --- the service's answers -----------------------------------------------
    void onAdLoaded(const std::string& adUnitId) override;
    void onAdFailedToLoad(const std::string& adUnitId, ph::AdLoadError error, const std::string& message) override;
    void onShowFailure(const std::string& adUnitId, ph::AdShowError error, const std::string& message) override;
    void onShowStart(const std::string&) override {}
    void onShowClick(const std::string&) override {}
    void onShowComplete(const std::string& adUnitId, ph::AdShowCompletion completion) override;

    void checkContent(ph::ClassCheck& check) const;
};
