// The move stick and look pad: touches on them become the first-person controller's
// move vector and look delta, read through Input.
#include <gtest/gtest.h>

#include "platform/ui/move_stick.h"
#include "platform/ui/look_pad.h"
#include "tests/platform/ui/ui_world.h"

using namespace ph;
using ph::test::UiWorld;

namespace {

// Screen 3840 × 2160: 2 px per canvas unit. The stick is 300 units wide in the bottom
// left (centre at px 400, 400; its half width, 300 px, is full speed); the pad is the
// right half.
const char* kScene = R"({ "objects": [
  { "name": "Controls", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Pad", "components": [
      { "type": "UIRect", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "size": [0, 0] }, { "type": "Image" },
      { "type": "LookPad", "sensitivity": 0.2 } ] },
    { "name": "Stick", "components": [
      { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [300, 300], "offset": [200, 200] },
      { "type": "Image" }, { "type": "MoveStick", "knob": "Controls/Stick/Knob" } ],
      "children": [ { "name": "Knob", "components": [ { "type": "UIRect", "size": [80, 80] }, { "type": "Image" } ] } ] } ] } ] })";

void expectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

TEST(UiTouchControls, AFingerOnTheStickWalksByItsDistanceFromTheCentre) {
    UiWorld w(kScene, {3840, 2160});
    w.touches({{0, TouchPhase::Began, {700, 400}, {}}});
    expectNear(w.input->move(), {1, 0}, "at the edge: full speed right");
    EXPECT_EQ(w.get<UIRect>("Controls/Stick/Knob").offset, (Vec2{150, 0}));
    w.touches({{0, TouchPhase::Moved, {400, 550}, {}}});
    expectNear(w.input->move(), {0, 0.5f}, "half way up: half speed forward");
    w.touches({{0, TouchPhase::Moved, {400, 100}, {}}});
    expectNear(w.input->move(), {0, -1}, "past the edge: cut to full speed");
    w.frames(3);  // held still: the stick keeps its value
    expectNear(w.input->move(), {0, -1}, "held");
    w.touches({{0, TouchPhase::Ended, {400, 100}, {}}});
    expectNear(w.input->move(), {0, 0}, "let go");
    EXPECT_EQ(w.get<UIRect>("Controls/Stick/Knob").offset, (Vec2{0, 0}));
    // The keyboard's axes add to it.
    w.atInput([&] { w.input->setAxis("Horizontal", -1); });
    expectNear(w.input->move(), {-1, 0}, "axes");
}

TEST(UiTouchControls, ADragOnThePadTurnsTheViewInTheFramesItMoves) {
    UiWorld w(kScene, {3840, 2160});
    Vec2 inFrame;
    w.touches({{1, TouchPhase::Began, {3000, 1000}, {}}});
    EXPECT_EQ(w.input->look(), (Vec2{0, 0}));
    // 200 px right and 100 px down is 100 × 50 canvas units: 20° right, 10° down.
    w.atInput([&] {
        w.input->setTouches(std::vector<Touch>{{1, TouchPhase::Moved, {3200, 900}, {}}});
        inFrame = w.input->look();
    });
    expectNear(inFrame, {20, -10}, "the frame it moved");
    w.frames(1);
    expectNear(w.input->look(), {0, 0}, "a still finger turns nothing");
    // A second finger on the stick meanwhile walks; the pad ignores it.
    w.touches({{1, TouchPhase::Stationary, {3200, 900}, {}}, {2, TouchPhase::Began, {400, 700}, {}}});
    w.atInput([&] {
        w.input->setTouches(std::vector<Touch>{{1, TouchPhase::Moved, {3210, 900}, {}}, {2, TouchPhase::Moved, {400, 600}, {}}});
        inFrame = w.input->look();
    });
    expectNear(inFrame, {1, 0}, "only the pad's finger");
    expectNear(w.input->move(), {0, 2.0f / 3}, "the stick's finger");
}

TEST(UiTouchControls, SwitchedOffControlsFeedNothing) {
    UiWorld w(kScene, {3840, 2160});
    w.touches({{0, TouchPhase::Began, {700, 400}, {}}});
    w.at("Controls").setActive(false);  // the player's controls hidden mid-press
    expectNear(w.input->move(), {0, 0}, "hidden");
    w.at("Controls").setActive(true);
    expectNear(w.input->move(), {0, 0}, "shown again: the old finger is not taken back");
}

}  // namespace
