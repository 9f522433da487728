#pragma once
// The ad service as the escape HUD reaches it until the ads land: the singleton,
// kept across scene loads; an interstitial asked for only logs a line, and a rewarded
// video asked for grants the continue at once, as the service does when no video is
// ready anywhere.
#include "platform/core/component.h"

class MonetisationScript : public ph::Component {
public:
    // The one ad service; set at its first-frame start, absent once it is gone.
    static ph::Ref<MonetisationScript> instancee;

    // --- lifecycle ---------------------------------------------------------
    void start() override;  // kept across loads; a second one destroys its own object

    // --- operations (the escape HUD) -----------------------------------------
    void ShowInterstitial();
    void showRewarded();
};
