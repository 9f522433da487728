#pragma once
// The ad stand-ins: the advertising SDK (ad_sdk.h) and the second ads service
// (ad_service.h). They behave like ad networks — an ad fills or not, takes time to
// load, may fail to show — and a shown ad covers the screen until the viewer (a
// player in the window, a script headless) is done with it.
//
//   Ads* ads = world().service<Ads>();
//   ads->sdk().createRewarded(unitId) ...       ads->service().show(placementId, this);
//
// Callbacks. What a source reports reaches the game on the main thread, from this
// service's input hook (frame step 3, after the UI's). The game's requests are
// answered in a later frame, as background work is: an initialisation and a show's
// start or failure in the next one, a load once `latency` s of unscaled time have
// passed (so an ad loads while the game is paused). What the viewer does — a tap on
// the overlay's buttons (the UI's pointer events come first in the step), a script's
// "ad" step, the end of a countdown — reaches the game in that same frame. A
// callback whose receiver has been destroyed is skipped, and leaves no trace.
//
// The test ad. A shown ad puts up the overlay "AdOverlay": a root kept across scene
// loads, made of UI elements (AdScreen), its canvas above every other, covering and
// taking every touch. An interstitial stays until it is closed. A rewarded ad counts
// down kRewardedSeconds of unscaled time, then earns its reward and closes; closed
// earlier, it is skipped (the second service) or earns nothing (the SDK). Nothing
// here pauses the game or its sound.
//
// Configuration: the "ads." settings (ad_config.h), read at each request.
// Published: "ads.showing": "none", "sdk.interstitial", "sdk.rewarded",
// "service.interstitial" or "service.rewarded".
// Traced: "ad" {source, kind, id, what} with what one of loaded, load-failed, shown,
// show-failed, clicked, closed, earned, skipped: each as its callback is made.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_config.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ad_types.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace ph {

class AdScreen;
class Object;
class World;

// An ad on the screen as its source sees it: what the source reports as it starts,
// is tapped and ends.
class ShownAd {
public:
    ShownAd(AdSource source, AdKind kind, std::string id) : source(source), kind(kind), id(std::move(id)) {}
    virtual ~ShownAd() = default;
    virtual void started() = 0;
    virtual void clicked() = 0;
    virtual void ended(AdEnd how) = 0;

    const AdSource source;
    const AdKind kind;
    const std::string id;
};

class Ads : public System {
public:
    static constexpr double kRewardedSeconds = 5;  // s of unscaled time a rewarded ad runs

    explicit Ads(World& world);
    ~Ads() override;

    AdSdk& sdk() { return sdk_; }
    AdService& service() { return service_; }

    // --- the ad on the screen ------------------------------------------------
    bool showing() const { return screen_ != nullptr; }
    const char* showingName() const;  // "none", "sdk.interstitial", ...
    // What the viewer does with the ad on the screen; it leaves the screen at once and
    // its callbacks come at the next input step. False, with the reason, when no ad
    // is on the screen or the choice does not fit it (an interstitial earns nothing).
    bool view(AdViewerChoice choice, std::string& why);
    void tapAd();                 // the viewer taps the ad: its click
    Object* overlay() const;      // the overlay while an ad is on the screen
    double remaining() const;     // s left of a rewarded ad's countdown; 0 otherwise
    // The last ad that came on the screen: `sdk.rewarded "unit-id" (frame 42)`; empty
    // when none has.
    const std::string& lastShown() const { return lastShown_; }

    // Callbacks waiting for their input step.
    size_t pendingCallbacks() const { return pending_.size(); }
    // The settings in force, read now.
    AdConfig config() const;

    // --- System ----------------------------------------------------------------
    void input(World&) override;

    // --- used by the sources -----------------------------------------------------
    World& world() const { return world_; }
    const std::shared_ptr<Ads*>& handle() const { return self_; }
    // Runs `fn` at the input hook of a later frame once `delay` s of unscaled time
    // have passed (>= 0), in the order posted among those due together. What the
    // viewer does (view, tapAd, the countdown) posts for this frame's hook, unless
    // the hook has already begun delivering or an answer due before it is waiting for
    // the next frame.
    void post(double delay, std::function<void()> fn);
    // True with probability `chance`, from the seeded generator.
    bool roll(double chance);
    // Puts `ad` on the screen and calls its started(); false when another ad is there
    // or no scene is loaded to show over (then `why` says which).
    bool putOnScreen(std::unique_ptr<ShownAd> ad, bool testMode, std::string& why);
    void trace(AdSource source, AdKind kind, const std::string& id, const char* what);

private:
    struct Pending {
        uint64_t notBefore;  // frame
        double due;          // s of unscaled time
        uint64_t seq;
        std::function<void()> run;
    };
    struct Screen {
        std::unique_ptr<ShownAd> ad;
        Ref<AdScreen> ui;
        double shownAt = 0;  // s of unscaled time
        int shownSeconds = -1;  // the countdown's last displayed whole seconds
    };
    void end(AdEnd how);  // takes the ad off the screen
    void deliverDue();
    void tickScreen();

    World& world_;
    std::shared_ptr<Ads*> self_;
    AdSdk sdk_;
    AdService service_;
    AdDice dice_;
    std::unique_ptr<Screen> screen_;
    std::string lastShown_;
    std::vector<Pending> pending_;
    uint64_t nextSeq_ = 0;
    bool delivering_ = false;  // in deliverDue()
    bool viewing_ = false;     // in what the viewer does, or the countdown
};

}  // namespace ph
