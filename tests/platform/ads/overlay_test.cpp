// The test ad on the screen: UI elements above every canvas, which take every touch
// while the ad shows, carry its countdown and its buttons, and pause nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_screen.h"
#include "platform/script/expr.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/ui.h"
#include "tests/platform/ads/ads_world.h"

namespace ph::test {
namespace {

// A missing object or label comes back as a text that names the path, so a failed comparison tells
// what was missing instead of crashing on a null pointer. The button test also relies on that text
// to show that the overlay is gone.
std::string textAt(AdWorld& w, const std::string& path) {
    Object* o = findObjectByPath(w.world, path);
    Label* l = o ? o->getComponent<Label>() : nullptr;
    return l ? l->text : "(no label at " + path + ")";
}

// A rewarded ad of the SDK on the screen from frame 32.
void showRewarded(AdWorld& w) {
    // `rewarded` is null until this action has run, so the load must be planned for an earlier
    // frame than the show. The show doesn't ask `isLoaded()` first: the 31 frames between the two
    // have to cover the loading time.
    w.at(1, [&] { w.sdkProbe().loadRewarded(); });
    w.at(32, [&] { w.sdkProbe().rewarded->show(); });
}

TEST(AdOverlay, IsDrawnAboveEveryCanvasAndTakesEveryTouch) {
    AdWorld w;
    Ui& ui = *w.world.service<Ui>();
    w.world.find("Hud")->getComponent<Canvas>()->setSortOrder(30000);
    Object& pause = *w.world.find("Hud/Pause");
    std::string why;
    // Proves that the button can be clicked before the ad, so the refusal further down can be put
    // down to the overlay and not to the scene.
    ASSERT_TRUE(ui.click(pause, why)) << why;

    showRewarded(w);
    w.runTo(32);
    ASSERT_EQ(w.showing(), "sdk.rewarded");
    Object* overlay = w.world.find("AdOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay, w.ads->overlay());
    EXPECT_EQ(overlay->parent(), nullptr);

    auto items = ui.drawList();
    ASSERT_FALSE(items.empty());
    // The list is in drawing order, so its end is what lies on top. The check for an empty list
    // must come first, since `size() - 1` would wrap around on zero.
    for (size_t i = items.size() - 1, n = 0; n < 5; --i, ++n) {
        const Component* g = items[i].graphic.get();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->object().root(), overlay) << "the last things drawn are the ad's";
    }
    const Screen& s = w.world.screen();
    // Two opposite corners, just inside the screen, and the centre: a cover that left a margin or
    // were sized for another screen would miss one of them.
    for (Vec2 at : {Vec2{1, 1}, Vec2{float(s.width) / 2, float(s.height) / 2}, Vec2{float(s.width) - 2, float(s.height) - 2}}) {
        Image* hit = ui.hitTest(at);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->object().root(), overlay);
    }
    EXPECT_FALSE(ui.click(pause, why));
    EXPECT_NE(why.find("Hud/Pause is covered at its centre"), std::string::npos) << why;
    EXPECT_NE(why.find("by AdOverlay/"), std::string::npos) << why;

    EXPECT_EQ(textAt(w, "AdOverlay/Title"), "Test ad");
    EXPECT_EQ(textAt(w, "AdOverlay/About"), "advertising SDK - rewarded\nunit-r");
    EXPECT_EQ(textAt(w, "AdOverlay/Close"), "Skip");

    // The skip is planned as an input action of frame 40, so it reaches the ad in the input step,
    // as a real touch would. One more frame is run before the overlay is looked up.
    w.at(40, [&] { w.view(AdViewerChoice::Skip); });
    w.runTo(41);
    EXPECT_EQ(w.world.find("AdOverlay"), nullptr);
    EXPECT_TRUE(ui.click(pause, why)) << why;
}

// The label rounds the seconds left up. With the show in frame 32, frame 91 leaves 5 - 59/60 =
// 4.02 s and reads 5, while frame 331 leaves 1/60 s and still reads 1.
TEST(AdOverlay, ARewardedAdCountsDownOnUnscaledTimeAndPausesNothing) {
    AdWorld w;
    showRewarded(w);
    w.runTo(32);
    EXPECT_EQ(textAt(w, "AdOverlay/Countdown"), "Reward in 5 s");
    w.at(33, [&] { w.world.setTimeScale(0); });  // the game pauses; the ad goes on
    w.runTo(91);                                   // 59 frames after the show: still 5 s, just
    EXPECT_EQ(textAt(w, "AdOverlay/Countdown"), "Reward in 5 s");
    // Frame 92 is skipped on purpose: exactly 4 s are left there, and a rounding error could tip
    // the label to either side. Frame 93 leaves 3.98 s, clearly 4 when rounded up.
    w.runTo(93);
    EXPECT_EQ(textAt(w, "AdOverlay/Countdown"), "Reward in 4 s");
    EXPECT_NEAR(w.ads->remaining(), 5 - 61.0 / 60, 1e-9);
    w.runTo(331);
    EXPECT_EQ(textAt(w, "AdOverlay/Countdown"), "Reward in 1 s");
    EXPECT_EQ(w.showing(), "sdk.rewarded");
    // 300 frames after the show the 5 s are over: the ad goes away by itself and the reward
    // arrives in that same frame, although the time scale has been 0 since frame 33.
    w.runTo(332);
    EXPECT_EQ(w.showing(), "none");
    EXPECT_EQ(w.callbacks(), std::vector<std::string>{"332 earned reward"});
    EXPECT_EQ(w.world.time().scale, 0.0f) << "the ad neither paused nor resumed the game";

    // The callback log is one static object that each new `AdWorld` resets, so the first world's
    // callbacks must be checked before this one is made.
    AdWorld free;
    showRewarded(free);
    free.runTo(100);
    EXPECT_EQ(free.world.time().scale, 1.0f);
    EXPECT_NEAR(free.world.time().game, free.world.time().unscaled, 1e-9) << "game time went on under the ad";
}

// Frames to expect: the load asked for in frame 3 is answered in 33, and the show asked for in 34
// reports its start in 35. The clicks happen inside the input step, so their callbacks carry the
// frame of the click itself.
TEST(AdOverlay, ItsButtonsCloseAndClickLikeTheViewer) {
    AdWorld w;
    Ui& ui = *w.world.service<Ui>();
    w.at(1, [&] { w.serviceProbe().initialise(); });
    w.at(3, [&] { w.serviceProbe().load("Interstitial_Android"); });
    w.at(34, [&] { w.serviceProbe().show("Interstitial_Android"); });
    std::string why;
    // The overlay is looked up when the action runs, as it doesn't exist yet while the plan is
    // being written.
    w.at(40, [&] { EXPECT_TRUE(ui.click(*w.world.find("AdOverlay/Ad"), why)) << why; });
    w.at(41, [&] { EXPECT_TRUE(ui.click(*w.world.find("AdOverlay/Close"), why)) << why; });
    w.runTo(45);
    EXPECT_EQ(w.callbacks(), (std::vector<std::string>{"2 init complete", "33 loaded Interstitial_Android",
                                                       "35 show start Interstitial_Android",
                                                       "40 show click Interstitial_Android",
                                                       "41 show complete Interstitial_Android COMPLETED"}));
    std::vector<std::string> calls;
    for (const JsonValue& e : traceEvents(w.trace, "ui")) calls.push_back(e.find("calls")->dump());
    // The `x` delimiters are needed because the text contains `)"`, which would end a plain raw
    // string early.
    EXPECT_EQ(calls, (std::vector<std::string>{R"x(["AdOverlay#AdScreen.Click()"])x", R"x(["AdOverlay#AdScreen.Close()"])x"}));
    EXPECT_EQ(textAt(w, "AdOverlay/About"), "(no label at AdOverlay/About)");
}

// Nothing tells the ad that its overlay was destroyed in frame 40. The end is reported one frame
// later, and the listener still gets its completion call, so a game waiting for it isn't left
// hanging.
TEST(AdOverlay, TakenAwayBySomethingElseTheAdEndsUnknown) {
    AdWorld w;
    w.at(1, [&] { w.serviceProbe().initialise(); });
    w.at(3, [&] { w.serviceProbe().load("Rewarded_Android"); });
    w.at(34, [&] { w.serviceProbe().show("Rewarded_Android"); });
    w.at(40, [&] { w.world.destroy(w.world.find("AdOverlay")); });
    w.runTo(42);
    EXPECT_EQ(w.showing(), "none");
    EXPECT_EQ(w.callbacks().back(), "41 show complete Rewarded_Android UNKNOWN");
    EXPECT_EQ(w.adEvents().back(), "41 service.rewarded Rewarded_Android closed");
}

// With no latency the placement is ready two frames after the load, so the show in frame 5 puts
// the ad on the screen in that same frame.
TEST(AdOverlay, ShowsTheSecondServicesTestMode) {
    AdWorld w("latency=0");
    w.at(1, [&] { w.serviceProbe().initialise(); });
    w.at(3, [&] { w.serviceProbe().load("my-placement"); });
    w.at(5, [&] { w.serviceProbe().show("my-placement"); });
    w.runTo(5);
    EXPECT_EQ(w.showing(), "service.interstitial") << "an id without \"rewarded\" is an interstitial";
    EXPECT_EQ(textAt(w, "AdOverlay/About"), "second ads service - interstitial (test mode)\nmy-placement");
    EXPECT_EQ(textAt(w, "AdOverlay/Close"), "Close");
    // The word counts in upper case and in the middle of an id too.
    EXPECT_EQ(AdService::kindOf("level_REWARDED_video"), AdKind::Rewarded);
}

}  // namespace
}  // namespace ph::test
