#pragma once
// The test ad on the screen, made of UI elements so the window draws it and scripts
// read it like any other UI. The ad stand-ins open it when an ad shows and destroy it
// when the ad ends; it is a root kept across scene loads:
//
//   AdOverlay      Canvas (sortOrder: the highest there is), AdScreen
//     Backdrop     the whole screen, an Image that takes every touch
//     Title        Label "Test ad"
//     About        Label: the source and kind, then the ad's id
//     Ad           Image, Button -> AdScreen.Click, Label "Learn more"
//     Countdown    Label "Reward in 5 s" (a rewarded ad only)
//     Close        Image, Button -> AdScreen.Close, Label "Close" ("Skip" on a rewarded ad)
#include <climits>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace ph {

class Label;
class World;

class AdScreen : public Component {
public:
    static constexpr int kSortOrder = INT_MAX;  // above every canvas

    // --- operations: the overlay's buttons ----------------------------------
    void Close();  // the viewer closes the ad (before its end: skips it)
    void Click();  // the viewer taps the ad

    // Makes the overlay over the active scene (there must be one) and keeps it.
    static AdScreen* open(World& world, AdSource source, AdKind kind, const std::string& id, bool testMode);
    // A rewarded ad's countdown, in whole seconds left.
    void showCountdown(int seconds);

private:
    bool isTheAdsOverlay() const;
    Ref<Label> countdown_;
};

}  // namespace ph
