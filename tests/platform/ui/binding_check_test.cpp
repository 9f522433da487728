// The content check of UI bindings: a target that does not resolve, an operation that
// is missing or takes other arguments, each named with file, line, object and field.
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "tests/platform/ui/ui_world.h"

using namespace ph;

namespace {

// Puts the faults into one scene to show that the check carries on after an error and reports them
// in file order. The last onClick entry, Take with 3, and the slider's onValueChanged are valid
// and must add no message.
TEST(UiBindingCheck, EveryBindingThatCannotWorkIsNamed) {
    Content content;
    content.addScene("Menu", R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "B", "components": [ { "type": "UIRect" }, { "type": "Image" }, { "type": "Button", "onClick": [
      { "target": "Menu#UiProbe", "op": "Tak", "arg": 1 },
      { "target": "Menu#UiProbe", "op": "Take" },
      { "target": "Menu#UiProbe", "op": "Hit", "arg": 2 },
      { "target": "Menu#UiProbe", "op": "Pair", "arg": 2 },
      { "target": "Menu", "op": "Named" },
      { "op": "Hit" },
      { "target": "Menu#UiProbe", "op": "Take", "arg": 3 } ] } ] },
    { "name": "P", "components": [ { "type": "UIRect" }, { "type": "Image" }, { "type": "PointerEvents",
      "onUp": [ { "target": "Menu#UiProbe", "op": "hit" } ] } ] },
    { "name": "S", "components": [ { "type": "UIRect" }, { "type": "Slider", "min": 1, "max": 0,
      "onValueChanged": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ] },
    { "name": "W", "components": [ { "type": "UIRect" }, { "type": "Slider", "min": 0.2, "max": 0.8,
      "wholeNumbers": true } ] } ] },
  { "name": "Menu", "components": [ { "type": "UiProbe" } ] } ] })", "GUI.json");
    std::vector<std::string> errors;
    EXPECT_FALSE(content.check(0, errors));
    // Comparing the whole list also catches surplus messages. The target "Menu" without a class
    // still leads to UiProbe, the one component of that object. For the last slider, 0 lies below
    // 0.2 and 1 above 0.8, so no whole number is left.
    EXPECT_EQ(errors, (std::vector<std::string>{
        "GUI.json:4: Canvas/B: Button.onClick[0].op: UiProbe has no operation \"Tak\" (did you mean \"Take\"?)",
        "GUI.json:5: Canvas/B: Button.onClick[1].op: UiProbe.Take takes a whole number: add \"arg\"",
        "GUI.json:6: Canvas/B: Button.onClick[2].arg: UiProbe.Hit takes no argument; remove \"arg\"",
        "GUI.json:7: Canvas/B: Button.onClick[3].op: UiProbe.Pair takes (int, int); a binding calls an operation with no "
        "argument or one whole number",
        "GUI.json:8: Canvas/B: Button.onClick[4].op: UiProbe.Named takes (string); a binding calls an operation with no "
        "argument or one whole number",
        "GUI.json:9: Canvas/B: Button.onClick[5]: names no target: write \"target\": \"Path#Class\"",
        "GUI.json:12: Canvas/P: PointerEvents.onUp[0].op: UiProbe has no operation \"hit\" (did you mean \"Hit\"?)",
        "GUI.json:13: Canvas/S: Slider.max: must be at least min (1), got 0",
        "GUI.json:16: Canvas/W: Slider.wholeNumbers: no whole number lies within min (0.2) to max (0.8)",
    })) << ::testing::PrintToString(errors);
}

// The first target misspells the object. The second finds the object, but it has no Image
// component.
TEST(UiBindingCheck, ATargetThatNamesNothingIsNamedWithWhatIsThere) {
    Content content;
    content.addScene("Menu", R"({ "objects": [
  { "name": "B", "components": [ { "type": "Button", "onClick": [
      { "target": "Manu#UiProbe", "op": "Hit" }, { "target": "Menu#Image", "op": "Hit" } ] } ] },
  { "name": "Menu", "components": [ { "type": "UiProbe" } ] } ] })", "GUI.json");
    std::vector<std::string> errors;
    EXPECT_FALSE(content.check(0, errors));
    // Has to be an ASSERT, since the lines below index into the list.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "GUI.json:3: B: Button.onClick[0].target: no object \"Manu\" (the scene's roots: B, Menu; did you mean \"Menu\"?)");
    // Only the place is fixed here, so the wording after it may change without breaking this test.
    EXPECT_TRUE(errors[1].starts_with("GUI.json:3: B: Button.onClick[1].target: ")) << errors[1];
}

// Tells an operation that exists but is closed to bindings from one that does not exist.
TEST(UiBindingCheck, AnOperationForClipEventsOnlyCannotBeBound) {
    Content content;
    content.addScene("Menu", R"({ "objects": [
  { "name": "B", "components": [ { "type": "Button", "onClick": [
      { "target": "Menu#UiProbe", "op": "jump" }, { "target": "Menu#UiProbe", "op": "jmp" } ] } ] },
  { "name": "Menu", "components": [ { "type": "UiProbe" } ] } ] })", "GUI.json");
    std::vector<std::string> errors;
    EXPECT_FALSE(content.check(0, errors));
    // "jmp" is close to "jump", yet the message must not suggest it, since a binding could not
    // call that either. It lists the operations instead, with jump left out.
    EXPECT_EQ(errors, (std::vector<std::string>{
        "GUI.json:3: B: Button.onClick[0].op: UiProbe.jump is called by clip events only; a binding cannot call it",
        "GUI.json:3: B: Button.onClick[1].op: UiProbe has no operation \"jmp\" (operations: Hit, Take, Pair, Named, "
        "Boom, HideSelf)",
    })) << ::testing::PrintToString(errors);
}

}  // namespace
