// Keys reach buttons through Button.shortcut: a key that went down this frame clicks
// the topmost button waiting for it that a click step could click, and nothing else.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "tests/platform/ui/ui_world.h"

using namespace ph;
using ph::test::probeCalls;
using ph::test::UiWorld;

namespace {

using Calls = std::vector<std::string>;

// A play screen with a pause button under Esc, a complete panel over it whose Home
// button takes Esc too, pick-up and action buttons, and the menu probe.
const char* kScene = R"({ "objects": [
  { "name": "Menu", "components": [ { "type": "UiProbe", "label": "menu" } ] },
  { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Pause", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [800, 400] }, { "type": "Image" },
      { "type": "Button", "shortcut": ["Escape"], "onClick": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 1 } ] } ] },
    { "name": "PickUp", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [700, -300] }, { "type": "Image" },
      { "type": "Button", "shortcut": ["E"], "onClick": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 2 } ] } ] },
    { "name": "Action", "components": [
      { "type": "UIRect", "size": [100, 100], "offset": [850, -300] }, { "type": "Image" },
      { "type": "Button", "shortcut": ["F", "Space"], "interactable": false,
        "onClick": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 3 } ] } ] } ] },
  { "name": "Panels", "components": [ { "type": "Canvas", "sortOrder": 2 } ], "children": [
    { "name": "Complete", "active": false, "components": [
      { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, { "type": "Image" } ],
      "children": [ { "name": "Home", "components": [
        { "type": "UIRect", "size": [200, 100] }, { "type": "Image" },
        { "type": "Button", "shortcut": ["Escape"], "onClick": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 4 } ] } ] } ] } ] } ] })";

struct ShortcutWorld : UiWorld {
    ShortcutWorld() : UiWorld(kScene) {}
    // A key pressed at the Input point of the next frame, and let go at the next one.
    void tap(Key k) {
        atInput([this, k] { input->setKey(k, true); });
        atInput([this, k] { input->setKey(k, false); });
    }
};

TEST(Shortcut, AKeyClicksTheButtonWaitingForIt) {
    ShortcutWorld w;
    w.tap(Key::E);
    w.tap(Key::Escape);
    w.tap(Key::Q);  // nobody waits for Q
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(2)", "menu.Take(1)"}));
}

TEST(Shortcut, AHeldKeyClicksOnceAndOnlyWhenItWentDown) {
    ShortcutWorld w;
    w.atInput([&] { w.input->setKey(Key::E, true); });
    w.frames(3);  // still held
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(2)"}));
}

TEST(Shortcut, OnlyWhereAClickStepWouldSucceed) {
    ShortcutWorld w;
    // Not interactable: F and Space call nothing.
    w.tap(Key::F);
    w.tap(Key::Space);
    EXPECT_TRUE(probeCalls().empty());
    // Hidden: nothing.
    w.at("Hud/PickUp").setActive(false);
    w.tap(Key::E);
    EXPECT_TRUE(probeCalls().empty());
    // Under the complete panel, Esc reaches Home, never Pause below it.
    w.at("Panels/Complete").setActive(true);
    w.tap(Key::Escape);
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(4)"}));
    // With Home hidden too, the panel still covers Pause: Esc does nothing.
    probeCalls().clear();
    w.at("Panels/Complete/Home").setActive(false);
    w.tap(Key::Escape);
    EXPECT_TRUE(probeCalls().empty());
    // The panel gone, Pause takes it again.
    w.at("Panels/Complete").setActive(false);
    w.tap(Key::Escape);
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(1)"}));
}

TEST(Shortcut, KeysAScriptWritesAreTakenToo) {
    ShortcutWorld w;
    Button& pause = w.get<Button>("Hud/Pause");
    pause.shortcut = {Key::P};
    pause.onFieldsWritten();
    w.tap(Key::P);
    w.tap(Key::Escape);  // no longer one of its keys
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(1)"}));
}

}  // namespace
