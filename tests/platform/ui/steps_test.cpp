// The UI's and input's script steps, run through the headless runner on a tiny scene.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "tests/platform/ui/ui_world.h"

using namespace ph;
using ph::test::probeCalls;

namespace {

using Calls = std::vector<std::string>;

// Reads input in its every-frame call, as game code does; scripts expect its fields.
class InputReader : public Component {
public:
    // These fields are written in update and read by the scripts, so an expectation sees the
    // values of the last frame that ran. A script must let a frame pass between an input step and
    // the expect step that checks it.
    float horizontal = 0, vertical = 0;
    bool shift = false;
    int jumps = 0;      // frames in which "Jump" went down
    int touches = 0;    // this frame's touch count
    float firstX = 0, deltaX = 0;
    void update() override {
        Input* in = world().service<Input>();
        horizontal = in->axis("Horizontal");
        vertical = in->axis("Vertical");
        shift = in->key(Key::LeftShift);
        // buttonDown holds only in the frame the button went down, so a press that lasts longer
        // still counts once.
        if (in->buttonDown("Jump")) ++jumps;
        touches = in->touchCount();
        // Guards the index into an empty list. With no touch on the screen, firstX and deltaX keep
        // their last values instead of going back to 0.
        if (touches > 0) {
            firstX = in->touches()[0].position.x;
            deltaX = in->touches()[0].delta.x;
        }
    }
};
// The names registered here are the ones used in expressions such as "InputReader.jumps".
PH_COMPONENT(InputReader, PH_FIELD(horizontal), PH_FIELD(vertical), PH_FIELD(shift), PH_FIELD(jumps),
             PH_FIELD(touches), PH_FIELD(firstX), PH_FIELD(deltaX));

// A level-select screen: level 7's button under its lock; a volume slider; a fire
// button with pointer events.
const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Level3", "components": [ { "type": "UIRect", "size": [120, 120], "offset": [-200, 0] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 3 },
                                       { "target": "Menu#UiProbe", "op": "Hit" } ] } ] },
    { "name": "Level7", "components": [ { "type": "UIRect", "size": [120, 120], "offset": [200, 0] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 7 } ] } ] },
    { "name": "Lock7", "components": [ { "type": "UIRect", "size": [120, 120], "offset": [200, 0] }, { "type": "Image" },
      { "type": "PointerEvents", "onDown": [ { "target": "Lock#UiProbe", "op": "Hit" } ] } ] },
    { "name": "Volume", "components": [ { "type": "UIRect", "size": [400, 40], "offset": [0, -300] }, { "type": "Image" },
      { "type": "Slider", "value": 1, "onValueChanged": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ] },
    { "name": "Fire", "components": [ { "type": "UIRect", "size": [100, 100], "offset": [700, -400] }, { "type": "Image" },
      { "type": "PointerEvents", "onDown": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 1 } ],
                                 "onUp": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 2 } ] } ] } ] },
  { "name": "Menu", "components": [ { "type": "UiProbe", "label": "menu" }, { "type": "InputReader" } ] },
  { "name": "Lock", "components": [ { "type": "UiProbe", "label": "lock" } ] } ] })";

// Holds what outlives a run. The world is gone by the time a test looks at the outcome, so the
// result and the trace text are kept here by value.
struct ScriptRun {
    HeadlessResult result;
    std::string trace;
};

// Runs one script in a world of its own, so nothing pressed, set or stored in one run reaches the
// next. The calls are read from probeCalls() afterwards.
ScriptRun runScript(const std::string& script, const char* scene = kScene) {
    // The call list is shared by all runs, so it is emptied first. A test must check the calls of
    // one run before it starts another.
    probeCalls().clear();
    Content content;
    content.addScene("Menu", scene);
    Trace trace;
    ScriptRun out;
    {
        // The world holds pointers to content and trace. Both are declared outside this block, so
        // they are still there while the world is destroyed.
        World world;
        world.setLogToStderr(false);
        world.setTrace(&trace);
        world.setSceneSource(&content);
        // Keeps saved data in memory, so a run neither finds nor leaves anything on disk.
        world.setStore(std::make_unique<MemoryStore>());
        HeadlessOptions o;
        o.scriptText = script;
        // This name and the line within the script text begin each error message, as in "s.json:2:
        // ".
        o.scriptName = "s.json";
        out.result = runHeadless(world, o);
    }
    out.trace = trace.lines();
    return out;
}

// Level7 and Lock7 have the same rectangle, and Lock7 comes later among the children, so it lies
// on top. A click step names its button and is refused when something covers it, while a tap goes
// to whatever is topmost at the point.
TEST(UiSteps, ClickCallsTheBindingsInsideTheStepAndIsRefusedOnACoveredButton) {
    ScriptRun ok = runScript(R"([ {"click": "Canvas/Level3"}, {"expect": "UiProbe@Menu.label", "equals": "menu"} ])");
    ASSERT_EQ(ok.result.status, RunStatus::Ok) << ok.result.message;
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(3)", "menu.Hit"}));
    // The raw string needs the delimiter x because the text contains a bracket followed by a
    // quote, in "Take(3)", which would end a plain one. The calls stand inside the click's own
    // trace entry, in the order of the onClick list.
    EXPECT_NE(ok.trace.find(R"x("event":"ui","action":"click","path":"Canvas/Level3","calls":["Menu#UiProbe.Take(3)","Menu#UiProbe.Hit()"])x"),
              std::string::npos) << ok.trace;

    // The click is put on the second line of the script so that the line number in the message is
    // tested as well.
    ScriptRun covered = runScript(R"([ {"frames": 1},
        {"click": "Canvas/Level7"} ])");
    EXPECT_EQ(covered.result.status, RunStatus::ScriptError);
    // The centre is the screen's middle, (960, 540), moved by Level7's offset of 200.
    EXPECT_EQ(covered.result.message,
              "s.json:2: click Canvas/Level7: refused: Canvas/Level7 is covered at its centre (1160, 540) by Canvas/Lock7");
    EXPECT_EQ(probeCalls(), Calls{});

    // A tap lands where a finger would: on the lock.
    ScriptRun tap = runScript(R"([ {"tap": "Canvas/Level7"}, {"tap": [1160, 540]} ])");
    ASSERT_EQ(tap.result.status, RunStatus::Ok) << tap.result.message;
    // The path and the coordinates name the same point, so both taps reach the lock's onDown and
    // neither reaches Level7.
    EXPECT_EQ(probeCalls(), (Calls{"lock.Hit", "lock.Hit"}));
}

TEST(UiSteps, PressAndReleaseAreTheTapSplit) {
    // The two frames in between keep the pointer down across frames, and the up must still find
    // the element that took the press.
    ScriptRun r = runScript(R"([ {"press": "Canvas/Fire"}, {"frames": 2}, {"release": true} ])");
    ASSERT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(1)", "menu.Take(2)"}));
    // Released elsewhere: the up still comes.
    r = runScript(R"([ {"press": [1660, 140]}, {"release": [10, 10]} ])");
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(1)", "menu.Take(2)"}));
    // A new run starts with nothing pressed, whatever the script before it did.
    r = runScript(R"([ {"release": true} ])");
    EXPECT_EQ(r.result.status, RunStatus::ScriptError);
    EXPECT_EQ(r.result.message, "s.json:1: release: nothing is pressed: press first");
    // The script has a single pointer, so a tap cannot begin while an earlier press is still held.
    r = runScript(R"([ {"press": [1, 1]}, {"tap": [1, 1]} ])");
    EXPECT_EQ(r.result.message, "s.json:1: tap [1,1]: the script's pointer is still pressed: release it first");
}

TEST(UiSteps, DragCallsTheBindingASetCallsNothing) {
    // The slider starts at 1. The set moves it to 0.25 silently, the first drag to 0.5 makes the
    // one call, and the second drag changes nothing and so calls nothing.
    ScriptRun r = runScript(R"([ {"set": "Slider@Canvas/Volume.value", "value": 0.25},
                           {"expect": "Slider@Canvas/Volume.value", "equals": 0.25},
                           {"drag": "Canvas/Volume", "to": 0.5},
                           {"expect": "Slider@Canvas/Volume.value", "equals": 0.5},
                           {"drag": "Canvas/Volume", "to": 0.5} ])");
    ASSERT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
    EXPECT_EQ(probeCalls(), Calls{"menu.Hit"});
}

// These steps are well formed and fail only against the scene: the path is not there, or its
// object lacks the component the step needs. Lock7, for instance, has PointerEvents but no Button.
TEST(UiSteps, APathThatNamesNothingOrTheWrongThingIsAScriptError) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {R"([{"click": "Canvas/Levl3"}])", "s.json:1: click Canvas/Levl3: no object at path \"Canvas/Levl3\""},
        {R"([{"click": "Canvas/Lock7"}])", "s.json:1: click Canvas/Lock7: refused: Canvas/Lock7 has no Button"},
        {R"([{"tap": "Menu"}])", "s.json:1: tap Menu: Menu has no UIRect: it has no place on the screen"},
        {R"([{"drag": "Canvas/Level3", "to": 1}])", "s.json:1: drag Canvas/Level3: refused: Canvas/Level3 has no Slider"},
    };
    for (const Case& c : cases) {
        ScriptRun r = runScript(c.script);
        EXPECT_EQ(r.result.status, RunStatus::ScriptError) << c.script;
        EXPECT_EQ(r.result.message, c.message);
    }
}

// Axes and held keys keep their state until a step changes it, so Horizontal is still 1 two frames
// later. The button press lasts for one frame and leaves jumps at 1. An ended finger still counts
// in the frame that ends it and is gone in the next, so touches goes 2, 2, 1. Finger 0 moves from
// 100 to 130, a delta of 30, then rests at 0.
TEST(UiSteps, InputStepsFeedWhatTheFrameReads) {
    ScriptRun r = runScript(R"([
        {"axis": {"Horizontal": 1, "Vertical": -0.5}}, {"key": "LeftShift", "held": true}, {"button": "Jump"},
        {"frames": 1},
        {"expect": "InputReader.horizontal", "equals": 1}, {"expect": "InputReader.vertical", "equals": -0.5},
        {"expect": "InputReader.shift", "equals": true}, {"expect": "InputReader.jumps", "equals": 1},
        {"key": "LeftShift", "held": false}, {"frames": 2},
        {"expect": "InputReader.horizontal", "equals": 1}, {"expect": "InputReader.shift", "equals": false},
        {"expect": "InputReader.jumps", "equals": 1},
        {"touches": [{"id": 0, "phase": "began", "at": [100, 100]}, {"id": 1, "phase": "began", "at": [900, 100]}]},
        {"frames": 1}, {"expect": "InputReader.touches", "equals": 2},
        {"touches": [{"id": 0, "phase": "moved", "at": [130, 100]}, {"id": 1, "phase": "ended", "at": [900, 100]}]},
        {"frames": 1}, {"expect": "InputReader.deltaX", "equals": 30}, {"expect": "InputReader.touches", "equals": 2},
        {"frames": 1}, {"expect": "InputReader.touches", "equals": 1}, {"expect": "InputReader.deltaX", "equals": 0}
    ])");
    EXPECT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
}

// The touch begins and ends at (760, 540), the centre of Level3: 960 less its offset of 200. The
// click needs both halves. No frames step follows the end of the touch, and the calls must still
// have come by the end of the run.
TEST(UiSteps, TouchesPressTheUiAtTheInputPoint) {
    ScriptRun r = runScript(R"([
        {"touches": [{"id": 4, "phase": "began", "at": [760, 540]}]}, {"frames": 1},
        {"touches": [{"id": 4, "phase": "ended", "at": [760, 540]}]},
        {"expect": "UiProbe@Menu.label", "equals": "menu"} ])");
    ASSERT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
    EXPECT_EQ(probeCalls(), (Calls{"menu.Take(3)", "menu.Hit"}));
}

// These faults lie in the steps themselves and can be told without the scene: a value of the wrong
// type, an unknown name, a missing or surplus key, a number out of range, or one finger listed
// twice.
TEST(UiSteps, BadStepsAreCaughtBeforeTheRun) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {R"([{"tap": 3}])", "s.json:1: tap takes [x, y] (screen px from the bottom left) or the path of a UI element; got 3"},
        {R"([{"button": "Jmp"}])", "s.json:1: button takes a button name; got \"Jmp\" (did you mean \"Jump\"?)"},
        {R"([{"axis": {"Horizontl": 1}}])", "s.json:1: no axis \"Horizontl\" (did you mean \"Horizontal\"?)"},
        {R"([{"axis": {"Vertical": 2}}])", "s.json:1: axis \"Vertical\" takes a number from -1 to 1; got 2"},
        {R"([{"key": "Shift"}])", "s.json:1: key takes a key name, as \"LeftShift\"; got \"Shift\""},
        {R"([{"key": "LeftShift", "held": 1}])", "s.json:1: \"held\" is true or false; got 1"},
        {R"([{"drag": "Canvas/Volume"}])", "s.json:1: drag needs \"to\": the value the slider is dragged to"},
        {R"([{"touches": [{"id": 0, "phase": "begun", "at": [0, 0]}]}])", "s.json:1: a touch needs \"phase\""},
        {R"([{"touches": [{"id": 0, "phase": "began", "at": [0, 0]}, {"id": 0, "phase": "ended", "at": [0, 0]}]}])",
         "s.json:1: finger 0 is in the list twice"},
        {R"([{"click": "Canvas/Level3", "to": 1}])", "s.json:1: "},
    };
    for (const Case& c : cases) {
        ScriptRun r = runScript(c.script);
        EXPECT_EQ(r.result.status, RunStatus::ScriptError) << c.script;
        // Only the start is compared, as some rows leave out the rest of the wording. The last
        // row, with a surplus "to", pins just the script name and line.
        EXPECT_TRUE(r.result.message.starts_with(c.message)) << r.result.message;
    }
}

}  // namespace
