// Who lives how long: a receiver destroyed before its callback is skipped (and the
// rest goes on); an SDK ad object is held only while the SDK has something to report
// about it, so it is freed once it has closed and nothing refers to it; the game's
// way of renewing an interstitial from inside its own close event; and a thousand
// ads that leave the stand-ins holding nothing.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "tests/platform/ads/ads_world.h"

namespace ph::test {


namespace {

// Plays ads in a world stepped frame by frame, then checks which callbacks arrived, each listed
// with its frame number, and who still holds the ad objects. Receivers are destroyed, made to
// throw or lost with their scene between a request and its report, while weak pointers and the
// SDK's live count tell when an ad is freed. Actions queued with at() take effect as runTo()
// reaches their frame, so what can be asserted depends on where runTo() stops. With the default
// latency a load is reported 30 frames after its request: asked in frame 3, heard in frame 33.
TEST(AdLifetime, ADestroyedReceiverIsSkippedAndTheRestGoesOn) {
    AdWorld w;
    Object* other = w.world.createObject("Other");
    auto* second = other->addComponent<SdkProbe>();
    w.at(1, [&] {
        w.sdkProbe().loadRewarded();
        // Both probes now listen to the same event of the same ad. This one sits on another
        // object, so it outlives the first probe, which is destroyed in frame 40.
        w.sdkProbe().rewarded->onUserEarnedReward.subscribe(second, &SdkProbe::Earned);
        w.serviceProbe().initialise();
    });
    w.at(3, [&] { w.serviceProbe().load("Interstitial_Android"); });
    w.at(32, [&] { w.sdkProbe().rewarded->show(); });
    // The first subscriber goes; the ad object stays, held by the SDK while it shows.
    w.at(40, [&] { w.world.destroy(w.world.find("Game")->getComponent<SdkProbe>()); });
    w.at(50, [&] { w.view(AdViewerChoice::Earn); });
    w.runTo(55);
    EXPECT_EQ(w.callbacks(), (std::vector<std::string>{"2 init complete", "33 loaded Interstitial_Android",
                                                       "50 earned reward"}))
        << "the second subscriber alone hears the reward";
    EXPECT_EQ(w.world.find("Game")->getComponent<SdkProbe>(), nullptr);
    EXPECT_EQ(w.ads->sdk().adsAlive(), 0u) << "the ad went with its last holder once its close was reported";
}

// A handler that throws is logged with its receiver; the others, and the callbacks
// after it, still come.
class ThrowingProbe : public Component {
public:
    void Closed() { throw std::runtime_error("no panel to hide"); }
};

}  // namespace
PH_COMPONENT(ThrowingProbe);
namespace {

TEST(AdLifetime, AThrowingHandlerIsLoggedAndTheRestGoOn) {
    AdWorld w("latency=0");
    Object* o = w.world.createObject("Thrower");
    auto* thrower = o->addComponent<ThrowingProbe>();
    w.at(1, [&] {
        w.sdkProbe().loadInterstitial();
        // Handlers are called in the order they subscribed. The probe is taken off and put back
        // behind the thrower; left in front, it would hear the close before the throw and the test
        // would prove nothing.
        w.sdkProbe().interstitial->onAdClosed.unsubscribe(&w.sdkProbe());
        w.sdkProbe().interstitial->onAdClosed.subscribe(thrower, &ThrowingProbe::Closed);
        w.sdkProbe().interstitial->onAdClosed.subscribe(&w.sdkProbe(), &SdkProbe::Closed);
    });
    w.at(3, [&] { w.sdkProbe().interstitial->show(); });
    w.at(5, [&] { w.view(AdViewerChoice::Close); });
    w.runTo(6);
    EXPECT_EQ(w.callbacks(), std::vector<std::string>{"5 closed"}) << "the subscriber after the throwing one";
    std::vector<std::string> logs;
    for (const JsonValue& e : traceEvents(w.trace, "log")) logs.push_back(e.find("text")->asString());
    // The exception's own text has to follow the receiver and the event name, and matching the
    // whole list means it is logged exactly once.
    EXPECT_EQ(logs, std::vector<std::string>{"Thrower#ThrowingProbe (onAdClosed): no panel to hide"});
}

TEST(AdLifetime, AListenerGoneWithItsSceneHearsNothingAndTheOverlayStays) {
    // The escape menu's pattern: show an interstitial, load the next scene behind it.
    AdWorld w;
    // Initialisation asked in frame 1 completes in frame 2, so the loads of frame 3 go to a ready
    // service and are due in frame 33, one frame before the show.
    w.at(1, [&] { w.serviceProbe().initialise(); });
    w.at(3, [&] {
        w.serviceProbe().load("Interstitial_Android");
        w.serviceProbe().load("Rewarded_Android");
    });
    // The scene goes at the end of frame 34 and the show's start is due in frame 35, so the
    // listener is gone before the show can report anything to it.
    w.at(34, [&] {
        w.serviceProbe().show("Interstitial_Android");
        w.world.loadScene("Other");  // at the end of this frame
    });
    w.runTo(40);
    EXPECT_EQ(w.world.activeScene()->name(), "Other");
    EXPECT_EQ(w.showing(), "service.interstitial");
    ASSERT_NE(w.world.find("AdOverlay"), nullptr) << "the overlay survives the load";
    // The viewer closes the ad with no listener left, and that must still take it off the screen.
    w.at(41, [&] { w.view(AdViewerChoice::Close); });
    w.runTo(45);
    EXPECT_EQ(w.callbacks(), (std::vector<std::string>{"2 init complete", "33 loaded Interstitial_Android",
                                                       "33 loaded Rewarded_Android"}))
        << "the show's start (due in frame 35) and its end went to a listener already gone";
    EXPECT_EQ(w.adEvents(), (std::vector<std::string>{"33 service.interstitial Interstitial_Android loaded",
                                                      "33 service.rewarded Rewarded_Android loaded"}))
        << "and left no trace";
    EXPECT_EQ(w.showing(), "none");
    EXPECT_TRUE(w.ads->service().isReady("Rewarded_Android")) << "what the network did still holds";
}

TEST(AdLifetime, AListenerGoneBeforeItsLoadCompletes) {
    AdWorld w;
    w.at(1, [&] { w.serviceProbe().initialise(); });
    w.at(3, [&] { w.serviceProbe().load("Rewarded_Android"); });
    // Frame 10 lies between the request in frame 3 and the report due in frame 33, so the load
    // completes with nobody to tell.
    w.at(10, [&] { w.world.destroy(w.world.find("Game")); });
    w.runTo(40);
    EXPECT_EQ(w.callbacks(), std::vector<std::string>{"2 init complete"});
    // The load is neither heard nor traced, yet it counts: the placement is ready, and no callback
    // stays queued for the listener that has gone.
    EXPECT_TRUE(w.adEvents().empty());
    EXPECT_TRUE(w.ads->service().isReady("Rewarded_Android"));
    EXPECT_EQ(w.ads->pendingCallbacks(), 0u);
}

TEST(AdLifetime, AnAdObjectLivesWhileTheSdkReportsOnItAndNoLonger) {
    AdWorld w;
    AdSdk& sdk = w.ads->sdk();
    // A weak pointer lets the test see the ad freed without becoming one of its holders.
    std::weak_ptr<InterstitialAd> watched;
    w.at(1, [&] {
        w.sdkProbe().loadInterstitial();
        // Has to be taken before the reset, which leaves the probe with no pointer to watch.
        watched = w.sdkProbe().interstitial;
        w.sdkProbe().interstitial.reset();  // dropped while it loads
    });
    w.runTo(2);
    EXPECT_FALSE(watched.expired()) << "the SDK holds it while its load is under way";
    // Asked in frame 1, the load is due in frame 31, and the ad must be gone by the end of that
    // same frame.
    w.runTo(31);
    EXPECT_TRUE(watched.expired()) << "freed once the load has been reported";
    EXPECT_EQ(w.adEvents(), std::vector<std::string>{"31 sdk.interstitial unit-i loaded"});

    // Shown, then dropped by the game: held until its close has been reported.
    w.at(32, [&] {
        w.sdkProbe().loadInterstitial();
        watched = w.sdkProbe().interstitial;
    });
    // The load of frame 32 is reported by frame 62, so the ad is ready here. show() has to come
    // before reset(), which empties the pointer it is called through.
    w.at(70, [&] {
        w.sdkProbe().interstitial->show();
        w.sdkProbe().interstitial.reset();
    });
    w.at(80, [&] { w.view(AdViewerChoice::Close); });
    // Stopping at 79 and then at 80 brackets the release: alive in the frame before the close,
    // freed by the end of the frame that reports it.
    w.runTo(79);
    EXPECT_FALSE(watched.expired());
    w.runTo(80);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(sdk.adsAlive(), 0u);
    EXPECT_EQ(w.callbacks(), std::vector<std::string>{"80 closed"}) << "its subscriber let go of it but still hears it";
}

TEST(AdLifetime, ADestroyedInterstitialReportsNothingMore) {
    AdWorld w;
    w.at(1, [&] { w.sdkProbe().loadInterstitial(); });
    // This falls inside a load due in frame 31. The probe keeps its pointer, so the later show()
    // is a call on an object that still exists but has been destroyed as an ad.
    w.at(10, [&] { w.sdkProbe().interstitial->destroy(); });
    w.at(40, [&] { w.sdkProbe().interstitial->show(); });
    w.runTo(45);
    EXPECT_FALSE(w.sdkProbe().interstitial->isLoaded());
    EXPECT_TRUE(w.sdkProbe().interstitial->destroyed());
    EXPECT_TRUE(w.adEvents().empty()) << "neither its load nor the show of a destroyed ad";
    EXPECT_EQ(w.showing(), "none");
}

TEST(AdLifetime, TheClosedInterstitialIsRenewedFromInsideItsOwnCloseEvent) {
    AdWorld w("", R"({ "objects": [ { "name": "Service", "components": [ { "type": "AdCycler" } ] } ] })");
    AdCycler& c = *w.world.find("Service")->getComponent<AdCycler>();
    w.runTo(40);
    ASSERT_TRUE(c.ready(0));
    // Watches the first ad alone. The close event puts a new ad into c.interstitial, so later
    // reads through c speak of the replacement.
    std::weak_ptr<InterstitialAd> first = c.interstitial;
    w.at(41, [&] { c.showNext(0); });
    w.at(50, [&] { w.view(AdViewerChoice::Close); });
    w.runTo(51);
    EXPECT_EQ(c.closed, 1);
    EXPECT_TRUE(first.expired()) << "destroyed and dropped inside its own close event, then freed";
    // The renewal has been asked for but not yet reported: requested in frame 50, it is due around
    // frame 80, within the run to 82.
    EXPECT_FALSE(c.interstitial->isLoaded());
    w.runTo(82);
    EXPECT_TRUE(c.interstitial->isLoaded()) << "the new one loaded 0.5 s later";
}

TEST(AdLifetime, AThousandAdsLeaveTheStandInsHoldingNoAdObject) {
    AdWorld w("latency=0", R"({ "objects": [ { "name": "Service", "components": [ { "type": "AdCycler" } ] } ] })");
    w.runTo(1);
    // Counted with Service in the scene and no ad on the screen. It is the base for the last
    // check, by which time Service has been destroyed, hence the minus one there.
    const size_t objectsBefore = w.world.objectCount();
    AdCycler& c = *w.world.find("Service")->getComponent<AdCycler>();
    int turn = 0, shown = 0;
    // Does one thing at a time: ends the ad on the screen, or else starts the next one. A turn
    // that is not ready is tried again in a later frame, since turn moves on only with a show.
    w.world.setInputHandler([&] {
        if (w.ads->showing()) {
            // An SDK rewarded ad skipped is not renewed (the game renews it after a reward):
            // watch those through; skip every other rewarded placement.
            const std::string on = w.ads->showingName();
            // shown has already been raised for the ad on the screen. When a rewarded placement is
            // the fourth ad, 4 % 8 is 4 and it is watched through; when it is the eighth, 8 % 8 is
            // 0 and it is skipped.
            AdViewerChoice choice = on == "sdk.rewarded"       ? AdViewerChoice::Earn
                                    : on == "service.rewarded" ? (shown % 8 == 4 ? AdViewerChoice::Earn : AdViewerChoice::Skip)
                                                               : AdViewerChoice::Close;
            w.view(choice);
        } else if (shown < 1000 && c.ready(turn)) {
            c.showNext(turn++);
            ++shown;
        }
    });
    // Goes on past the thousandth show until that ad has left the screen and its callbacks are
    // delivered, or the counts below would be read too early.
    while (shown < 1000 || w.ads->showing() || w.ads->pendingCallbacks() > 0) {
        w.world.step(1.0 / 60);
        // Keeps a stalled cycle from looping for ever; the limit allows about ten frames for each
        // ad.
        ASSERT_LT(w.world.time().frame, 10000u) << "the cycle stalled after " << shown << " ads";
    }
    // An end that was lost or counted twice would move this sum off 1000.
    EXPECT_EQ(c.closed + c.earned, 1000);
    EXPECT_EQ(w.ads->sdk().adsAlive(), 2u) << "the game's current interstitial and rewarded ad, nothing else";
    EXPECT_EQ(w.ads->service().placementCount(), 2u);
    // The handler refers to c, so it comes off before that component is destroyed. The two steps
    // that follow let the release happen before the final counts are read.
    w.world.setInputHandler(nullptr);
    w.world.destroy(w.world.find("Service"));
    w.world.step(1.0 / 60);
    w.world.step(1.0 / 60);
    EXPECT_EQ(w.ads->sdk().adsAlive(), 0u);
    EXPECT_EQ(w.ads->pendingCallbacks(), 0u);
    EXPECT_EQ(w.world.objectCount(), objectsBefore - 1) << "every overlay is gone";
}

}  // namespace
}  // namespace ph::test
