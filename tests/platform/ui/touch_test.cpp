// Where touches land and what they call: hit testing, clicks, taps, pointer events.
// The screen is 1920 × 1080 with a 1920 × 1080 reference, so canvas units are pixels
// and an element with offset (x, y) has its centre at (960 + x, 540 + y).
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "tests/platform/ui/ui_world.h"

using namespace ph;
using ph::test::probeCalls;
using ph::test::UiWorld;

namespace {

using Calls = std::vector<std::string>;

// The overlay canvas comes first in the file but sorts above the main one.
const char* kScene = R"({ "objects": [
  { "name": "Overlay", "components": [ { "type": "Canvas", "sortOrder": 5 } ], "children": [
    { "name": "Popup", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [-400, 200] }, { "type": "Image" },
      { "type": "PointerEvents", "onDown": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ] } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Back", "components": [
      { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, { "type": "Image" } ] },
    { "name": "Play", "components": [
      { "type": "UIRect", "size": [200, 80] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 3 },
                                       { "target": "Menu#UiProbe", "op": "Hit" } ] } ],
      "children": [ { "name": "Caption", "components": [
        { "type": "UIRect", "size": [150, 40] }, { "type": "Label", "text": "Play" } ] } ] },
    { "name": "Level7", "components": [
      { "type": "UIRect", "size": [120, 120], "offset": [0, 200] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 7 } ] } ] },
    { "name": "Lock7", "components": [
      { "type": "UIRect", "size": [120, 120], "offset": [0, 200] }, { "type": "Image" },
      { "type": "PointerEvents", "onDown": [ { "target": "Lock#UiProbe", "op": "Hit" } ] } ] },
    { "name": "Off", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [0, -200] }, { "type": "Image", "touchTarget": false },
      { "type": "Button", "onClick": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ] },
    { "name": "Dim", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [400, 0] }, { "type": "Image" },
      { "type": "Button", "interactable": false, "onClick": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ] },
    { "name": "Ghost", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [-400, 0] }, { "type": "Image", "enabled": false },
      { "type": "Button", "onClick": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ] },
    { "name": "Sleeping", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [400, -200] }, { "type": "Image" },
      { "type": "Button", "enabled": false, "onClick": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ] },
    { "name": "Panel", "active": false, "children": [
      { "name": "Hidden", "components": [
        { "type": "UIRect", "size": [100, 100], "offset": [-400, -200] }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ] } ] },
    { "name": "Fire", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [700, -400] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 9 } ] },
      { "type": "PointerEvents", "onDown": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 1 } ],
                                 "onUp": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 2 } ] } ] },
    { "name": "Under", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [-400, 200] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ] } ] },
  { "name": "Menu", "components": [ { "type": "UiProbe", "label": "menu" } ] },
  { "name": "Lock", "components": [ { "type": "UiProbe", "label": "lock" } ] } ] })";

// With no anchors given, an element's offset counts from the middle of the screen, so centre(-400,
// 200) is (560, 740), the point the refusal text for Canvas/Under quotes.
Vec2 centre(float x, float y) { return {960 + x, 540 + y}; }

// Each point is looked up with hitTest, which returns the Image a touch there would land on and
// presses nothing, so one world serves all the cases in turn.
TEST(UiHitTest, TopmostActiveEnabledTouchTargetTakesTheTouch) {
    UiWorld w(kScene);
    struct Case {
        Vec2 at;
        const char* lands;  // the image's path
    } cases[] = {
        {centre(0, 0), "Canvas/Play"},          // over Back, drawn later; the label takes no touch
        {centre(0, 200), "Canvas/Lock7"},       // the lock overlay, a later sibling, covers the level button
        {centre(0, -200), "Canvas/Back"},       // touch-target flag off: the touch goes through
        {centre(-400, 0), "Canvas/Back"},       // image disabled
        {centre(-400, -200), "Canvas/Back"},    // its panel is inactive
        {centre(400, -200), "Canvas/Sleeping"}, // a disabled Button still has its image
        {centre(-400, 200), "Overlay/Popup"},   // the higher sortOrder wins over file order
        {{0, 0}, "Canvas/Back"},                // the bottom left corner of the screen
    };
    for (const Case& c : cases) {
        Image* hit = w.ui->hitTest(c.at);
        // The next line dereferences hit, so a miss has to end the test here; the message names
        // the image that was expected.
        ASSERT_NE(hit, nullptr) << c.lands;
        EXPECT_EQ(hit->object().path(), c.lands);
    }
    // Back fills the canvas and no other image reaches this corner, so with Back inactive the
    // lookup has nothing left to return and gives null.
    w.at("Canvas/Back").setActive(false);
    EXPECT_EQ(w.ui->hitTest({1, 1}), nullptr);
}

// click takes an object instead of a point. It runs at the input point of a stepped frame, so both
// the probe log and the trace are complete once atInput returns.
TEST(UiClick, CallsTheBindingsInOrderWithTheArgumentAndTracesThem) {
    UiWorld w(kScene);
    std::string why;
    // Starts false so that the test also fails if the input handler never runs.
    bool ok = false;
    w.atInput([&] { ok = w.ui->click(w.at("Canvas/Play"), why); });
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(3)", "menu.Hit"}));
    // The trace names a receiver by its target and writes brackets even without an argument, while
    // the probe logs its label and a bare Hit. The x delimiter is needed because the text holds a
    // bracket followed by a quote, which would end a plain raw string.
    EXPECT_NE(w.trace.lines().find(R"x("event":"ui","action":"click","path":"Canvas/Play",)x"
                                   R"x("calls":["Menu#UiProbe.Take(3)","Menu#UiProbe.Hit()"]})x"),
              std::string::npos)
        << w.trace.lines();
}

// A script's click is refused wherever a finger at the element's centre could not work its Button,
// and the reason names the object responsible. Level7 has offset (0, 200), so its centre is (960,
// 740), where the later sibling Lock7 has the same size and covers it.
TEST(UiClick, RefusedWhenHiddenDisabledNotInteractableOrCoveredNamingTheCause) {
    UiWorld w(kScene);
    struct Case {
        const char* path;
        const char* why;
    } cases[] = {
        {"Canvas/Level7", "Canvas/Level7 is covered at its centre (960, 740) by Canvas/Lock7"},
        {"Canvas/Dim", "Canvas/Dim: its Button is not interactable"},
        {"Canvas/Sleeping", "Canvas/Sleeping: its Button is disabled"},
        {"Canvas/Panel/Hidden", "Canvas/Panel/Hidden is hidden: Canvas/Panel is inactive"},
        {"Canvas/Off", "Canvas/Off: its Image takes no touches (touch-target flag off); "
                       "the touch at its centre lands on Canvas/Back"},
        {"Canvas/Ghost", "Canvas/Ghost: its Image takes no touches (disabled); the touch at its centre lands on Canvas/Back"},
        {"Canvas/Under", "Canvas/Under is covered at its centre (560, 740) by Overlay/Popup"},
        {"Canvas/Back", "Canvas/Back has no Button"},
    };
    for (const Case& c : cases) {
        std::string why;
        // Starts true, the opposite of the expected result, so a handler that never ran would show
        // up as a failure.
        bool ok = true;
        w.atInput([&] { ok = w.ui->click(w.at(c.path), why); });
        EXPECT_FALSE(ok) << c.path;
        // The whole sentence is compared, so a change to the wording, the path or the way the
        // coordinates are printed in a refusal has to be made here too.
        EXPECT_EQ(why, c.why);
    }
    // Checked once after the loop: the log is not cleared between cases, so a binding called by
    // any of the refused clicks would still be in it.
    EXPECT_EQ(probeCalls(), Calls{});
}

// Unlike click, a tap has no object in mind and refuses nothing: it goes to whatever image lies at
// the point, and may end up calling nothing.
TEST(UiTap, ReachesTheCoverAsAFingerWouldAndANonInteractableButtonCallsNothing) {
    UiWorld w(kScene);
    w.atInput([&] {
        // The three taps land in turn on Lock7, whose onDown calls the lock probe, on Dim, whose
        // Button is not interactable, and on Back, reached through Off and without a Button.
        for (Vec2 at : {centre(0, 200), centre(400, 0), centre(0, -200)}) {
            w.ui->pointerDown(Ui::kScriptPointer, at);
            w.ui->pointerUp(Ui::kScriptPointer, at);
        }
    });
    EXPECT_EQ(probeCalls(), Calls{"lock.Hit"});
}

// A click needs the press and the release to land on the same element. Play is 200 × 80 about
// (960, 540), so it spans x 860 to 1060 and y 500 to 580: a release at (1010, 560) is still on it,
// one at (1260, 540) is not.
TEST(UiTap, AButtonFiresOnReleaseOverTheElementItWasPressedOn) {
    UiWorld w(kScene);
    struct Case {
        Vec2 down, up;
        Calls calls;
    } cases[] = {
        {centre(0, 0), centre(50, 20), {"menu.Take(3)", "menu.Hit"}},  // moved, still on it
        {centre(0, 0), centre(300, 0), {}},                            // let go over the background
        {centre(300, 0), centre(0, 0), {}},                            // pressed elsewhere
        {centre(0, 0), centre(0, 10), {"menu.Take(3)", "menu.Hit"}},   // over its label: still the button
    };
    for (const Case& c : cases) {
        // The world is shared by the cases and its constructor clears the log just once, so each
        // case has to empty it before its own gesture.
        probeCalls().clear();
        // Press, move and release all happen within one input point, so a whole gesture can fit in
        // a single frame.
        w.atInput([&] {
            w.ui->pointerDown(Ui::kScriptPointer, c.down);
            w.ui->pointerMove(Ui::kScriptPointer, c.up);
            w.ui->pointerUp(Ui::kScriptPointer, c.up);
        });
        EXPECT_EQ(probeCalls(), c.calls);
    }
}

// onDown and onUp belong to the element that was pressed, wherever the finger is let go, while the
// Button's click also depends on the release point and on interactable.
TEST(UiPointerEvents, DownAndUpCallTheirsAndFollowTheTouchTargetFlagNotInteractable) {
    UiWorld w(kScene);
    auto pressAndRelease = [&](Vec2 up) {
        probeCalls().clear();
        // Press and release go through separate atInput calls, so they fall in different frames
        // and the press has to be remembered between them.
        w.atInput([&] { w.ui->pointerDown(Ui::kScriptPointer, centre(700, -400)); });
        // A copy is needed, as probeCalls returns a reference to the one log, which the release
        // goes on to extend. The pair returned below copies the log too, so the next call's clear
        // leaves it alone.
        Calls afterDown = probeCalls();
        w.atInput([&] { w.ui->pointerUp(Ui::kScriptPointer, up); });
        return std::pair{afterDown, probeCalls()};
    };
    // Released off the button: up still comes, the click does not.
    EXPECT_EQ(pressAndRelease(centre(0, -300)), (std::pair{Calls{"menu.Take(1)"}, Calls{"menu.Take(1)", "menu.Take(2)"}}));
    // Released on it: up, then the click.
    EXPECT_EQ(pressAndRelease(centre(700, -400)).second, (Calls{"menu.Take(1)", "menu.Take(2)", "menu.Take(9)"}));
    // No stones: not interactable, and the image takes no touches (both flags matter).
    w.get<Button>("Canvas/Fire").setInteractable(false);
    // Take(9), the Button's own call, drops out, while the down and up calls stay.
    EXPECT_EQ(pressAndRelease(centre(700, -400)).second, (Calls{"menu.Take(1)", "menu.Take(2)"}));
    w.get<Image>("Canvas/Fire").setTouchTarget(false);
    // The Button is still not interactable here. With the image out of hit testing as well, the
    // press lands on Back behind it, so Fire gets neither a down nor an up.
    EXPECT_EQ(pressAndRelease(centre(700, -400)).second, Calls{});
}

// One click runs three bindings: the first has lost its receiver, the second throws, and the third
// must still be called.
TEST(UiBindings, AGoneReceiverIsSkippedAndAThrowingOneDoesNotStopTheRest) {
    UiWorld w(R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "B", "components": [ { "type": "UIRect" }, { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "Gone#UiProbe", "op": "Hit" },
                                           { "target": "Here#UiProbe", "op": "Boom" },
                                           { "target": "Here#UiProbe", "op": "Take", "arg": 4 } ] } ] } ] },
      { "name": "Gone", "components": [ { "type": "UiProbe", "label": "gone" } ] },
      { "name": "Here", "components": [ { "type": "UiProbe", "label": "here" } ] } ] })");
    // Destroyed after the scene has loaded and before the click, so the binding's target did exist
    // at load.
    w.world.destroyNow(&w.at("Gone"));
    std::string why;
    // The click still counts as done, although one receiver is missing and another throws.
    w.atInput([&] { EXPECT_TRUE(w.ui->click(w.at("Canvas/B"), why)) << why; });
    // Boom logs itself before it throws, which is why it appears here.
    EXPECT_EQ(probeCalls(), (Calls{"here.Boom", "here.Take(4)"}));
    const std::string& t = w.trace.lines();
    // The traced call list leaves out the skipped receiver but keeps the one that threw.
    EXPECT_NE(t.find(R"x("calls":["Here#UiProbe.Boom()","Here#UiProbe.Take(4)"])x"), std::string::npos) << t;
    // The exception's own text, boom, is traced too, after the call it came from.
    EXPECT_NE(t.find("Here#UiProbe.Boom() (UI binding): boom"), std::string::npos) << t;
}

// Fingers arrive as a list per frame through Input, and the UI turns each phase into a press, move
// or release for the pointer with that touch's id.
TEST(UiTouches, TheTouchListPressesAtTheInputPoint) {
    UiWorld w(kScene);
    Vec2 play = centre(0, 0);
    // Began alone calls nothing, because a Button waits for the release.
    w.touches({{3, TouchPhase::Began, play, {}}});
    EXPECT_EQ(probeCalls(), Calls{});
    w.frames(2);  // held: stationary
    w.touches({{3, TouchPhase::Ended, play, {}}});
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(3)", "menu.Hit"}));

    // Dragged off before it ends: no click. A second finger pressing meanwhile is its own.
    probeCalls().clear();
    w.touches({{0, TouchPhase::Began, play, {}}});
    w.touches({{0, TouchPhase::Moved, centre(300, 0), {}}, {1, TouchPhase::Began, centre(0, 200), {}}});
    w.touches({{0, TouchPhase::Ended, centre(300, 0), {}}, {1, TouchPhase::Stationary, centre(0, 200), {}}});
    // Lock7 is called once, when finger 1 begins on it; its Stationary entry in the next list is
    // not a second press.
    EXPECT_EQ(probeCalls(), Calls{"lock.Hit"});
    // A finger the list drops without ending is cancelled: no click.
    probeCalls().clear();
    w.touches({{5, TouchPhase::Began, play, {}}});
    // An empty list leaves out finger 5, which was still pressed on Play.
    w.touches({});
    EXPECT_EQ(probeCalls(), Calls{});
    // The touch's id serves as the pointer id. A finger left marked as down here would keep its
    // press after it had gone.
    EXPECT_FALSE(w.ui->pointerIsDown(5));
}

// The Button, its image and the receiver all sit on one object, so the first binding switches off
// the very object whose remaining binding is still to run.
TEST(UiBindings, OneThatHidesItsOwnButtonEndsThatClickCleanly) {
    UiWorld w(R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "B", "components": [ { "type": "UIRect" }, { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "Canvas/B#UiProbe", "op": "HideSelf" },
                                           { "target": "Canvas/B#UiProbe", "op": "Hit" } ] },
          { "type": "UiProbe", "label": "b" } ] } ] } ] })");
    std::string why;
    w.atInput([&] { EXPECT_TRUE(w.ui->click(w.at("Canvas/B"), why)) << why; });
    // HideSelf logs nothing, so the single entry comes from the second binding.
    EXPECT_EQ(probeCalls(), Calls{"b.Hit"}) << "every binding of the click runs, as the press had begun";
    EXPECT_FALSE(w.at("Canvas/B").activeSelf());
}

}  // namespace
