// Sliders: a value set from code calls nothing; a drag calls the binding when the value
// changes; the value keeps to the range, and to whole numbers when asked.
#include <gtest/gtest.h>

#include "platform/script/expr.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/ui_world.h"

using namespace ph;
using ph::test::probeCalls;
using ph::test::UiWorld;

namespace {

using Calls = std::vector<std::string>;

// A 400 × 40 slider in the middle of the screen: x 760 (min) to 1160 (max).
const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Volume", "components": [
      { "type": "UIRect", "size": [400, 40] }, { "type": "Image" },
      { "type": "Slider", "value": 1, "fillImage": "Canvas/Volume/Fill",
        "onValueChanged": [ { "target": "Menu#UiProbe", "op": "Hit" } ] } ],
      "children": [ { "name": "Fill", "components": [ { "type": "UIRect" }, { "type": "Image", "touchTarget": false } ] } ] },
    { "name": "Level", "components": [
      { "type": "UIRect", "size": [400, 40], "offset": [0, -200] }, { "type": "Image" },
      { "type": "Slider", "min": 0, "max": 10, "wholeNumbers": true,
        "onValueChanged": [ { "target": "Menu#UiProbe", "op": "Take", "arg": 1 } ] } ] } ] },
  { "name": "Menu", "components": [ { "type": "UiProbe", "label": "menu" } ] } ] })";

// Follows one slider through the three ways its value can change: setValue, a script's field
// write, and a drag. The fill image has to keep up with the value, but the binding belongs to the
// drag alone.
TEST(UiSlider, SetFromCodeCallsNothingADragCallsItsBinding) {
    UiWorld w(kScene);
    Slider& s = w.get<Slider>("Canvas/Volume");
    s.setValue(0);
    EXPECT_EQ(s.value, 0);
    EXPECT_EQ(probeCalls(), Calls{});
    // So does a script's write of the value.
    Expr e;
    std::string error;
    ASSERT_TRUE(Expr::parse("Slider@Canvas/Volume.value", e, error)) << error;
    ASSERT_TRUE(e.write(w.world, JsonValue::number(0.25), {}, error)) << error;
    EXPECT_EQ(s.value, 0.25f);
    // The write goes to the field by name and not through setValue, and the fill must follow all
    // the same.
    EXPECT_EQ(w.get<Image>("Canvas/Volume/Fill").fill(), 0.25f);
    EXPECT_EQ(probeCalls(), Calls{});

    // dragTo returns whether the value changed, and the binding is called exactly in that case.
    EXPECT_TRUE(s.dragTo(0.5f));
    EXPECT_EQ(probeCalls(), Calls{"menu.Hit"});
    EXPECT_FALSE(s.dragTo(0.5f)) << "no change, no call";
    EXPECT_EQ(probeCalls(), Calls{"menu.Hit"});
    EXPECT_EQ(w.get<Image>("Canvas/Volume/Fill").fill(), 0.5f);
}

// The slider runs from x 760 to 1160 for values 0 to 10, so one unit is 40 px. At x 853 that is 93
// / 40 = 2.325, which the whole-number setting turns into 2.
TEST(UiSlider, TouchDragsSetTheValueFromThePositionAndKeepItInRange) {
    UiWorld w(kScene);
    Slider& level = w.get<Slider>("Canvas/Level");
    struct Case {
        float x;      // px along the screen
        float value;  // afterwards
    } cases[] = {
        {760, 0}, {800, 1}, {853, 2} /* 2.325 rounds down */, {868, 3} /* 2.7 rounds up */, {1160, 10},
        {2000, 10} /* past the end */, {100, 0},
    };
    // Pressing alone already sets the value: (960 - 760) / 40 = 5. The y of 340 is the screen's
    // middle, 540, less the offset of 200.
    w.atInput([&] { w.ui->pointerDown(Ui::kScriptPointer, {960, 340}); });
    EXPECT_EQ(level.value, 5);
    for (const Case& c : cases) {
        // The pointer was pressed on the slider, so it keeps dragging after it leaves the
        // rectangle at x 2000 and x 100, and the value stops at the ends.
        w.atInput([&] { w.ui->pointerMove(Ui::kScriptPointer, {c.x, 340}); });
        EXPECT_EQ(level.value, c.value) << "at x " << c.x;
    }
    // Released where the last move ended, so the value stays 0 and no further call is added.
    w.atInput([&] { w.ui->pointerUp(Ui::kScriptPointer, {100, 340}); });
    // Calls: 5, 0, 1, 2, 3, 10, 0 (the move to 2000 stays at 10).
    EXPECT_EQ(probeCalls().size(), 7u);

    level.interactable = false;
    probeCalls().clear();
    w.atInput([&] {
        // A press at the right end would give 10 if the slider still took it.
        w.ui->pointerDown(Ui::kScriptPointer, {1160, 340});
        w.ui->pointerUp(Ui::kScriptPointer, {1160, 340});
    });
    EXPECT_EQ(level.value, 0);
    EXPECT_EQ(probeCalls(), Calls{});
}

TEST(UiSlider, ValuesFromTheSceneAndFromCodeKeepToTheRange) {
    UiWorld w(R"({ "objects": [ { "name": "S", "components": [
        { "type": "Slider", "min": 2, "max": 4, "value": 9 } ] } ] })");
    Slider& s = w.get<Slider>("S");
    EXPECT_EQ(s.value, 4) << "clamped when it woke";
    s.setValue(-1);
    EXPECT_EQ(s.value, 2);
    s.setValue(std::nanf(""));
    EXPECT_EQ(s.value, 2);
    s.wholeNumbers = true;
    s.setValue(3.5f);
    EXPECT_EQ(s.value, 4);
    EXPECT_EQ(s.normalizedValue(), 1);
    // No whole number between the ends (content refuses it; code may set it): in range still.
    s.min = 2.2f;
    s.max = 2.8f;
    s.setValue(9);
    EXPECT_EQ(s.value, 2.8f);
}

}  // namespace
