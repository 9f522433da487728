// What the window's events do to the game: keys, the walk axes, the mouse as a look
// device or as a finger, fingers, and a lost focus. The events are made by hand, as the
// SDL window would translate them; each frame's are applied at its Input point.
#include "platform/window/input_mapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

using namespace ph;

namespace {

using T = WindowEvent::Type;

WindowEvent key(Key k, bool down) {
    WindowEvent e;
    e.type = down ? T::KeyDown : T::KeyUp;
    e.key = k;
    return e;
}
WindowEvent mouse(T type, Vec2 at, Vec2 delta = {}) {
    WindowEvent e;
    e.type = type;
    e.at = at;
    e.delta = delta;
    return e;
}
WindowEvent finger(T type, int64_t id, Vec2 at) {
    WindowEvent e;
    e.type = type;
    e.finger = id;
    e.at = at;
    return e;
}

int gClicks = 0;
class MapperProbe : public Component {
public:
    void Hit() { ++gClicks; }
};

// A world with every service linked here, stepped on the fixed clock; each frame's
// events go through the mapper at the Input point, and `seen` is what the frame's
// touch list then holds.
struct MapperWorld {
    Content content;
    World world;
    Input* input = nullptr;
    InputMapper mapper;
    std::vector<Touch> seen;
    Vec2 look;  // Input::look() in the frame
    int fedFrames = 0;  // frames whose touch list the window set

    explicit MapperWorld(const char* scene = R"({ "objects": [ { "name": "Nothing" } ] })") {
        world.setLogToStderr(false);
        world.setScreen({1280, 720});
        installServices(world);
        content.addScene("Test", scene);
        world.setSceneSource(&content);
        std::vector<std::string> errors;
        EXPECT_TRUE(world.loadSceneNow(0, errors));
        input = world.service<Input>();
    }
    void frame(std::vector<WindowEvent> events = {}, bool lookWanted = false) {
        world.setInputHandler([&, events, lookWanted] {
            struct Spy : TouchListener {
                TouchListener* next;
                int* fed;
                void touchesFed(std::span<const Touch> t, std::span<const int> l) override {
                    ++*fed;
                    if (next) next->touchesFed(t, l);
                }
            } spy;
            spy.next = world.service<Ui>();
            spy.fed = &fedFrames;
            input->setTouchListener(&spy);
            mapper.apply(events, *input, lookWanted, Vec2{1280, 720});
            input->setTouchListener(spy.next);
            seen.assign(input->touches().begin(), input->touches().end());
            look = input->look();
        });
        world.step(1.0 / 60);
        world.setInputHandler(nullptr);
    }
};

TEST(InputMapper, KeysAreKeysAndWasdOrArrowsWalk) {
    MapperWorld w;
    w.frame({key(Key::W, true)});
    EXPECT_TRUE(w.input->key(Key::W));
    EXPECT_EQ(w.input->axis("Vertical"), 1);
    EXPECT_EQ(w.input->axis("Horizontal"), 0);
    w.frame({key(Key::LeftArrow, true)});
    EXPECT_EQ(w.input->axis("Horizontal"), -1);
    EXPECT_EQ(w.mapper.keyMove(), (Vec2{-1, 1}));
    // Both ways at once cancel; the arrow and its letter are one direction.
    w.frame({key(Key::RightArrow, true), key(Key::D, true), key(Key::W, false), key(Key::DownArrow, true)});
    EXPECT_EQ(w.input->axis("Horizontal"), 0);
    EXPECT_EQ(w.input->axis("Vertical"), -1);
    w.frame({key(Key::LeftArrow, false)});
    EXPECT_EQ(w.input->axis("Horizontal"), 1);
    // Space is a key and holds the "Jump" button.
    w.frame({key(Key::Space, true)});
    EXPECT_TRUE(w.input->buttonDown("Jump"));
    w.frame();
    EXPECT_TRUE(w.input->button("Jump"));
    EXPECT_FALSE(w.input->buttonDown("Jump"));
}

TEST(InputMapper, ASetAxisOrTouchListTheWindowHasNoPartInStays) {
    // A script's axis and touches are not overwritten by a window with nothing to say.
    MapperWorld w;
    w.world.setInputHandler([&] {
        w.input->setAxis("Vertical", 0.5f);
        Touch t;
        t.fingerId = 7;
        t.position = {10, 10};
        w.input->setTouches(std::span<const Touch>(&t, 1));
    });
    w.world.step(1.0 / 60);
    w.frame({mouse(T::MouseMove, {50, 50})});  // no button: not a touch
    EXPECT_EQ(w.input->axis("Vertical"), 0.5f);
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].fingerId, 7);
    EXPECT_EQ(w.fedFrames, 0);
}

TEST(InputMapper, LosingFocusLetsGoOfEverything) {
    MapperWorld w;
    w.frame({key(Key::W, true), key(Key::LeftShift, true), finger(T::FingerDown, 55, {300, 300})});
    WindowEvent lost;
    lost.type = T::FocusLost;
    w.frame({lost});
    EXPECT_FALSE(w.input->key(Key::W));
    EXPECT_FALSE(w.input->key(Key::LeftShift));
    EXPECT_EQ(w.input->axis("Vertical"), 0);
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Cancelled);
    w.frame();
    EXPECT_TRUE(w.seen.empty());
}

TEST(InputMapper, TheMouseIsOneFingerWhileItsButtonIsHeld) {
    MapperWorld w;
    w.frame({mouse(T::MouseMove, {100, 100}), mouse(T::MouseDown, {100, 100})});
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].fingerId, InputMapper::kMouseFinger);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Began);
    w.frame();
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Stationary);
    w.frame({mouse(T::MouseMove, {110, 90}, {10, -10}), mouse(T::MouseMove, {130, 80}, {20, -10})});
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Moved);
    EXPECT_EQ(w.seen[0].position, (Vec2{130, 80}));
    EXPECT_EQ(w.seen[0].delta, (Vec2{30, -20}));
    w.frame({mouse(T::MouseUp, {130, 80})});
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Ended);
    const int fed = w.fedFrames;
    w.frame();
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(w.fedFrames, fed);  // nothing down: the window leaves the list alone
}

TEST(InputMapper, AClickWithinOneFrameBeginsThenEndsOnTheNext) {
    // A button needs the press and the release: a fast click must not lose either.
    MapperWorld w(R"({ "objects": [
      { "name": "Probe", "components": [ { "type": "MapperProbe" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1280, 720] } ], "children": [
        { "name": "Go", "components": [ { "type": "UIRect", "size": [200, 100] }, { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "Probe#MapperProbe", "op": "Hit" } ] } ] } ] } ] })");
    gClicks = 0;
    w.frame({mouse(T::MouseDown, {640, 360}), mouse(T::MouseUp, {640, 360})});
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(gClicks, 0);
    w.frame();
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Ended);
    EXPECT_EQ(gClicks, 1);
    // Off the button: no click.
    w.frame({mouse(T::MouseDown, {40, 40})});
    w.frame({mouse(T::MouseUp, {40, 40})});
    EXPECT_EQ(gClicks, 1);
}

TEST(InputMapper, InLookModeTheMouseTurnsTheViewAndTouchesNothing) {
    MapperWorld w;
    w.frame({mouse(T::MouseMove, {0, 0}, {10, -5}), mouse(T::MouseMove, {0, 0}, {5, 0}), mouse(T::MouseDown, {9, 9})},
            true);
    EXPECT_TRUE(w.mapper.lookMode());
    const float k = w.mapper.mouseSensitivity;
    EXPECT_FLOAT_EQ(w.look.x, 15 * k);
    EXPECT_FLOAT_EQ(w.look.y, -5 * k);
    EXPECT_TRUE(w.seen.empty());
    w.frame({}, true);
    EXPECT_EQ(w.look, (Vec2{}));  // a frame's turn only
}

TEST(InputMapper, TabFreesTheMouseAndEnteringLookModeCancelsItsFinger) {
    MapperWorld w;
    w.frame({mouse(T::MouseDown, {200, 200})});  // free: a finger
    ASSERT_EQ(w.seen.size(), 1u);
    w.frame({}, true);  // the controller takes input now: the finger is cancelled, not clicked
    EXPECT_TRUE(w.mapper.lookMode());
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Cancelled);
    w.frame({mouse(T::MouseUp, {200, 200})}, true);
    EXPECT_TRUE(w.seen.empty());

    w.frame({key(Key::Tab, true), key(Key::Tab, false)}, true);
    EXPECT_FALSE(w.mapper.lookMode());
    EXPECT_TRUE(w.mapper.mouseFreed());
    w.frame({mouse(T::MouseMove, {0, 0}, {30, 0}), mouse(T::MouseDown, {5, 5})}, true);
    EXPECT_EQ(w.look, (Vec2{}));
    ASSERT_EQ(w.seen.size(), 1u);
    w.frame({key(Key::Tab, true)}, true);
    EXPECT_TRUE(w.mapper.lookMode());
}

TEST(InputMapper, FingersAreTouchesWithIdsOfTheirOwn) {
    MapperWorld w;
    w.frame({finger(T::FingerDown, 9001, {10, 20}), finger(T::FingerDown, 42, {300, 400})});
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_NE(w.seen[0].fingerId, w.seen[1].fingerId);
    EXPECT_NE(w.seen[0].fingerId, InputMapper::kMouseFinger);
    const int first = w.seen[0].fingerId, second = w.seen[1].fingerId;
    w.frame({finger(T::FingerMove, 42, {320, 380}), finger(T::FingerUp, 9001, {10, 20})});
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].fingerId, first);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Ended);
    EXPECT_EQ(w.seen[1].fingerId, second);
    EXPECT_EQ(w.seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(w.seen[1].delta, (Vec2{20, -20}));
    w.frame();
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Stationary);
}

// A button under each finger of a Ctrl-drag, neither pressed: the drag is the game's alone.
const char* kTwoButtons = R"({ "objects": [
  { "name": "Probe", "components": [ { "type": "MapperProbe" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1280, 720] } ], "children": [
    { "name": "Here", "components": [ { "type": "UIRect", "size": [200, 200], "offset": [-340, -160] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Probe#MapperProbe", "op": "Hit" } ] } ] },
    { "name": "Mirror", "components": [ { "type": "UIRect", "size": [200, 200], "offset": [340, 160] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Probe#MapperProbe", "op": "Hit" } ] } ] },
    { "name": "Beside", "components": [ { "type": "UIRect", "size": [100, 100], "offset": [-140, -160] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Probe#MapperProbe", "op": "Hit" } ] } ] } ] } ] })";

TEST(InputMapper, ACtrlDragIsTwoFingersTheCursorAndItsMirrorForTheGameAlone) {
    MapperWorld w(kTwoButtons);
    gClicks = 0;
    w.frame({key(Key::LeftControl, true), mouse(T::MouseDown, {300, 200})});
    EXPECT_TRUE(w.mapper.twoFingerDrag());
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].fingerId, InputMapper::kMouseFinger);
    EXPECT_EQ(w.seen[0].position, (Vec2{300, 200}));
    EXPECT_EQ(w.seen[1].fingerId, InputMapper::kPartnerFinger);
    EXPECT_EQ(w.seen[1].position, (Vec2{980, 520}));  // through the centre (640, 360)
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(w.seen[1].phase, TouchPhase::Began);
    // Ctrl may go once the drag has begun; the drag stays two fingers.
    w.frame({key(Key::LeftControl, false), mouse(T::MouseMove, {310, 200}, {10, 0})});
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Moved);
    EXPECT_EQ(w.seen[0].delta, (Vec2{10, 0}));
    EXPECT_EQ(w.seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(w.seen[1].position, (Vec2{970, 520}));
    EXPECT_EQ(w.seen[1].delta, (Vec2{-10, 0}));
    w.frame({mouse(T::MouseUp, {310, 200})});
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Ended);
    EXPECT_EQ(w.seen[1].phase, TouchPhase::Ended);
    EXPECT_FALSE(w.mapper.twoFingerDrag());
    w.frame();
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(gClicks, 0);  // pressed and released over "Here" and "Mirror": nothing

    // Without Ctrl the mouse is one finger, as it was: a click on "Here" clicks.
    w.frame({mouse(T::MouseDown, {300, 200})});
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].fingerId, InputMapper::kMouseFinger);
    w.frame({mouse(T::MouseUp, {300, 200})});
    EXPECT_EQ(gClicks, 1);
    w.frame({mouse(T::MouseDown, {980, 520})});
    w.frame({mouse(T::MouseUp, {980, 520})});
    EXPECT_EQ(gClicks, 2);
}

TEST(InputMapper, WithAltAsWellTheSecondFingerGoesBesideTheCursorForASweep) {
    MapperWorld w(kTwoButtons);
    gClicks = 0;
    w.frame({key(Key::RightControl, true), key(Key::LeftAlt, true), mouse(T::MouseDown, {300, 200})});
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[1].position, (Vec2{300 + InputMapper::kPartnerOffset, 200}));
    w.frame({mouse(T::MouseMove, {300, 230}, {0, 30})});
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].delta, (Vec2{0, 30}));
    EXPECT_EQ(w.seen[1].delta, (Vec2{0, 30}));
    // Losing focus ends the drag: both fingers cancelled, the mouse one finger again.
    WindowEvent lost;
    lost.type = T::FocusLost;
    w.frame({lost});
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].phase, TouchPhase::Cancelled);
    EXPECT_EQ(w.seen[1].phase, TouchPhase::Cancelled);
    EXPECT_FALSE(w.mapper.twoFingerDrag());
    w.frame({mouse(T::MouseUp, {300, 230})});
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(gClicks, 0);
    // A plain click where the second finger was ("Beside") does click.
    w.frame({key(Key::RightControl, false), key(Key::LeftAlt, false), mouse(T::MouseDown, {500, 200})});
    w.frame({mouse(T::MouseUp, {500, 200})});
    EXPECT_EQ(gClicks, 1);
}

// The first-person player on a floor, its controls under a canvas object.
const char* kPlayer = R"({ "objects": [
  { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [50, 0.2, 50], "center": [0, -0.1, 0] } ] },
  { "name": "Player", "position": [0, 0.9, 0], "components": [
      { "type": "FirstPersonController", "controls": "Controls", "walkSpeed": 3 } ],
    "children": [ { "name": "Eye", "position": [0, 0.7, 0], "components": [ { "type": "Camera" } ] } ] },
  { "name": "Controls" } ] })";

TEST(InputMapper, WasdWalksThePlayerAndTheMouseTurnsIt) {
    MapperWorld w(kPlayer);
    Object& player = *w.world.find("Player");
    w.frame({key(Key::W, true)});
    for (int i = 0; i < 59; ++i) w.frame();
    // A second of walking forward (+z) at 3 m/s, give or take the first frame's start.
    EXPECT_NEAR(player.position().z, 3, 0.1);
    EXPECT_NEAR(player.position().x, 0, 1e-3);
    w.frame({key(Key::W, false)});
    const float z = player.position().z;
    w.frame();
    EXPECT_NEAR(player.position().z, z, 1e-4);
    // 100 px to the right turns the body right by 100 × the sensitivity in degrees.
    ASSERT_TRUE(playerLooksWithMouse(w.world));
    w.frame({mouse(T::MouseMove, {}, {100, 0})}, true);
    EXPECT_NEAR(player.eulerAngles().y, 100 * w.mapper.mouseSensitivity, 1e-3);
}

TEST(InputMapper, TheMouseLooksOnlyWhileThePlayerTakesInputAtTimeScaleOne) {
    MapperWorld w(kPlayer);
    w.frame();
    EXPECT_TRUE(playerLooksWithMouse(w.world));
    w.world.setTimeScale(0);  // a pause panel: the cursor is free
    EXPECT_FALSE(playerLooksWithMouse(w.world));
    w.world.setTimeScale(1);
    Object* controls = w.world.find("Controls");
    controls->setActive(false);  // the controls switched off
    EXPECT_FALSE(playerLooksWithMouse(w.world));
    controls->setActive(true);
    EXPECT_TRUE(playerLooksWithMouse(w.world));
    // An ad on the screen, with the game running under it: the cursor is free to close it.
    Ads& ads = *w.world.service<Ads>();
    auto ad = ads.sdk().createInterstitial("test-unit");
    ad->loadAd(AdRequest::Builder().build());
    for (int k = 0; k < 60 && !ad->isLoaded(); ++k) w.frame();
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    w.frame();
    ASSERT_TRUE(ads.showing());
    EXPECT_FALSE(playerLooksWithMouse(w.world));
    std::string why;
    ASSERT_TRUE(ads.view(AdViewerChoice::Close, why)) << why;
    EXPECT_TRUE(playerLooksWithMouse(w.world));
    MapperWorld none;  // no player at all
    EXPECT_FALSE(playerLooksWithMouse(none.world));
}

// A briefing over the screen with its Play button, and a half-screen look pad beside
// the player: only a panel that takes touches over the whole screen frees the mouse.
const char* kBriefing = R"({ "objects": [
  { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [50, 0.2, 50], "center": [0, -0.1, 0] } ] },
  { "name": "Player", "position": [0, 0.9, 0], "components": [
      { "type": "FirstPersonController", "controls": "Canvas/Controls" } ],
    "children": [ { "name": "Eye", "position": [0, 0.7, 0], "components": [ { "type": "Camera" } ] } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Controls", "components": [ { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] } ],
      "children": [ { "name": "LookPad", "components": [
        { "type": "UIRect", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Image", "colour": [1, 1, 1, 0] } ] } ] },
    { "name": "Briefing", "components": [
        { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Image", "colour": [0, 0, 0, 0.5] } ],
      "children": [ { "name": "Play", "components": [
        { "type": "UIRect", "size": [400, 120] }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Probe#MapperProbe", "op": "Hit" } ] } ] } ] },
    { "name": "Shade", "active": false, "components": [
        { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Image", "colour": [0, 0, 0, 0.2], "touchTarget": false } ] } ] },
  { "name": "Probe", "components": [ { "type": "MapperProbe" } ] } ] })";

TEST(InputMapper, UnderAPanelThatTakesTouchesTheMouseClicksItsButtonsInsteadOfLooking) {
    MapperWorld w(kBriefing);
    gClicks = 0;
    w.frame();
    // The player takes input at time scale 1, but the briefing covers the screen.
    EXPECT_FALSE(playerLooksWithMouse(w.world));
    const Vec2 play{640, 360};  // the screen centre, y up: the Play button
    w.frame({mouse(T::MouseDown, play)}, playerLooksWithMouse(w.world));
    w.frame({mouse(T::MouseUp, play)}, playerLooksWithMouse(w.world));
    EXPECT_EQ(gClicks, 1);
    EXPECT_FALSE(w.mapper.lookMode());
    // Play pressed: the briefing goes, the look pad (half the screen) does not hold the mouse.
    w.world.find("Canvas/Briefing")->setActive(false);
    EXPECT_TRUE(playerLooksWithMouse(w.world));
    // A shade that takes no touches is no panel to click.
    w.world.find("Canvas")->findChild("Shade")->setActive(true);
    EXPECT_TRUE(playerLooksWithMouse(w.world));
    w.frame({mouse(T::MouseMove, {}, {50, 0})}, playerLooksWithMouse(w.world));
    EXPECT_TRUE(w.mapper.lookMode());
    EXPECT_NEAR(w.world.find("Player")->eulerAngles().y, 50 * w.mapper.mouseSensitivity, 1e-3);
}

}  // namespace

PH_COMPONENT(MapperProbe, PH_OP(Hit));
