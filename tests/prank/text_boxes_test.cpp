// The hint and instruction boxes of the shipped "GamePlay" each read on one line, laid
// out as the window draws a label (the default font, the canvas's scale, the label's
// rectangle), on the window's screen and on phone and tablet screens: a box that wraps
// pushes its second line out under the box's edge. Every box the look-at names is
// measured, and every box under Canvas/Boxes, so a level's new box is measured too.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"
#include "platform/window/font_files.h"
#include "platform/window/ui_renderer.h"
#include "prank/crosshair_gui.h"
#include "tests/support/game_run.h"
#include "tests/support/lines.h"
#include "tests/support/world_lookup.h"

using namespace ph;
using namespace ph::test;

namespace {

// The look-at's hint boxes and instruction boxes, in its field order.
const std::vector<std::pair<const char*, ObjectRef CrosshairGUI::*>> kBoxFields = {
    {"UnlockMainDoorTextBox", &CrosshairGUI::UnlockMainDoorTextBox},
    {"LaptopCrashTextBox", &CrosshairGUI::LaptopCrashTextBox},
    {"ThrowPointTextBox", &CrosshairGUI::ThrowPointTextBox},
    {"ScrewDriverTextBox", &CrosshairGUI::ScrewDriverTextBox},
    {"FindLighterTextBox", &CrosshairGUI::FindLighterTextBox},
    {"CutDressTextBox", &CrosshairGUI::CutDressTextBox},
    {"SteamBathGasTextBox", &CrosshairGUI::SteamBathGasTextBox},
    {"BombTextBox", &CrosshairGUI::BombTextBox},
    {"UpperKitchenPanTextBox", &CrosshairGUI::UpperKitchenPanTextBox},
    {"SawTextBox", &CrosshairGUI::SawTextBox},
    {"CashTextBox", &CrosshairGUI::CashTextBox},
};

}  // namespace

TEST(TextBoxes, EveryHintAndInstructionBoxReadsOnOneLine) {
    const std::string font = findDefaultFont();
    if (font.empty()) GTEST_SKIP() << "no DejaVu Sans (Debian's " << kDefaultFontPackage << "): nothing to measure with";
    FontBake fonts(font);
    const Screen screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {2048, 1536}};  // the window, phones, a tablet
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        GameRun run({.script = R"([{"frames": 1}])", .store = {{"Level", 0}}, .scene = "GamePlay", .screen = screen});
        ASSERT_TRUE(run.ok()) << run.why();
        const CrosshairGUI& look = componentAt<CrosshairGUI>(run.world, "Player");
        std::vector<Object*> boxes;
        std::set<Object*> seen;
        for (const auto& [name, field] : kBoxFields)
            if (Object* box = (look.*field).get(); box && seen.insert(box).second) boxes.push_back(box);
        const Object& shelf = objectAt(run.world, "Canvas/Boxes");
        for (int i = 0; i < shelf.childCount(); ++i)
            if (seen.insert(shelf.child(i)).second) boxes.push_back(shelf.child(i));
        ASSERT_GE(boxes.size(), 10u);  // the boxes of the levels in the house today
        Ui& ui = *run.world.service<Ui>();
        for (Object* box : boxes) {
            SCOPED_TRACE(box->name());
            box->setActive(true);  // laid out only while shown
            const Label* label = box->getComponentInChildren<Label>(true);
            ASSERT_NE(label, nullptr);
            ASSERT_FALSE(label->text.empty());
            const UIRect* rect = label->object().getComponent<UIRect>();
            ASSERT_NE(rect, nullptr);
            const float width = ui.screenRect(*rect).width;
            ASSERT_GT(width, 0);
            std::string error;
            const std::vector<std::string> lines =
                labelLines(fonts, label->text, label->fontSize * ui.scaleFor(label->object()), width, label->wrap, error);
            ASSERT_TRUE(error.empty()) << error;
            EXPECT_EQ(lines.size(), 1u) << "\"" << label->text << "\" in " << width << " px:\n" << joinedLines(lines);
            box->setActive(false);
        }
    }
}
