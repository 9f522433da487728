// The instruction bar: one character a frame at the default pause, the message's own
// length, an empty message, a halt at time scale 0, a second message.
#include <gtest/gtest.h>

#include <string>

#include "levelflow/game_play_ui.h"
#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

// A bar and its label, nothing else: its routine is the only one.
const char* kBar = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Text", "components": [ { "type": "UIRect" }, { "type": "Label", "enabled": false } ] } ] },
  { "name": "Bar", "components": [ { "type": "Dialough", "DlgBar_Text": "Canvas/Text" } ] } ] })";

Content& barContent() {
    static Content content;
    if (content.sceneCount() == 0) content.addScene("Bar", kBar);
    return content;
}

// The frames (first frame 1) in which the watched expression changed, with its values.
std::vector<std::pair<int, std::string>> changes(const GameRun& run, const std::string& expr) {
    std::vector<std::pair<int, std::string>> out;
    for (auto& w : run.events("watch"))
        if (w.find("expr")->asString() == expr)
            out.emplace_back(int(w.find("frame")->asNumber()), w.find("value")->dump());
    return out;
}

}  // namespace

// Level 3's text has 177 characters: its last one shows in the 177th frame of typing,
// and the routine ends two frames later.
TEST(Dialough, Level3TypesItsTextOneCharacterAFrameAndEndsTwoFramesAfterTheLast) {
    const std::string text = GamePlayUI::kInstructions[3];
    ASSERT_EQ(text.size(), 177u);
    GameRun run({.script = R"([{"watch": "engine.routines"}, {"frames": 200}])", .store = {{"Level", 3}},
                 .scene = "GamePlay"});
    ASSERT_TRUE(run.ok()) << run.why();
    // Typing began in frame 1's start pass: character j shows at the end of frame j.
    auto routines = changes(run, "engine.routines");
    ASSERT_EQ(routines.size(), 2u);
    EXPECT_EQ(routines[0], std::make_pair(1, std::string("1")));
    EXPECT_EQ(routines[1], std::make_pair(177 + 2, std::string("0")));
    auto* bar = run.world.findComponent<Dialough>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Complete_Text, text);
    EXPECT_EQ(bar->DlgBar_Text->text, text);
    EXPECT_EQ(bar->CharText.size(), 177u);
}

TEST(Dialough, TheLastCharacterShowsInTheNthFrameOfTyping) {
    GameRun run({.script = R"([
        {"call": "Dialough.ShowDlgBar", "args": ["Ring"]},
        {"watch": ["Label.text", "engine.routines"]},
        {"frames": 8}
    ])", .source = &barContent()});
    ASSERT_TRUE(run.ok()) << run.why();
    using C = std::vector<std::pair<int, std::string>>;
    // Called at frame 1's input: the first step runs in the call.
    EXPECT_EQ(changes(run, "Label.text"), (C{{1, "\"R\""}, {2, "\"Ri\""}, {3, "\"Rin\""}, {4, "\"Ring\""}}));
    EXPECT_EQ(changes(run, "engine.routines"), (C{{1, "1"}, {6, "0"}}));
    EXPECT_EQ(run.world.findComponent<Label>()->enabled(), true);
}

TEST(Dialough, AnEmptyMessageLeavesTheLabelEmptyAndEndsAfterOneWait) {
    GameRun run({.script = R"([
        {"set": "Label.text", "value": "old"},
        {"call": "Dialough.ShowDlgBar", "args": [""]},
        {"expect": "Label.text", "equals": ""},
        {"expect": "Label.enabled", "equals": true},
        {"watch": "engine.routines"},
        {"frames": 3}
    ])", .source = &barContent()});
    ASSERT_TRUE(run.ok()) << run.why();
    using C = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(changes(run, "engine.routines"), (C{{1, "1"}, {2, "0"}}));
}

TEST(Dialough, TimeScale0HaltsTheTyping) {
    GameRun run({.script = R"([
        {"call": "Dialough.ShowDlgBar", "args": ["Ring the bell"]},
        {"frames": 2},
        {"expect": "Label.text", "equals": "Ri"},
        {"set": "time.scale", "value": 0},   // before this frame's routine step: it waits
        {"frames": 30},
        {"expect": "Label.text", "equals": "Ri"},
        {"set": "time.scale", "value": 1},
        {"frames": 2},
        {"expect": "Label.text", "equals": "Ring"}
    ])", .source = &barContent()});
    EXPECT_TRUE(run.ok()) << run.why();
}

// A second message while the first is typing replaces it: the new one types alone.
TEST(Dialough, ASecondMessageTypesAloneFromItsStart) {
    GameRun run({.script = R"([
        {"call": "Dialough.ShowDlgBar", "args": ["abcdefgh"]},
        {"frames": 3},
        {"call": "Dialough.ShowDlgBar", "args": ["XYZ"]},
        {"expect": "Label.text", "equals": "X"},
        {"expect": "engine.routines", "equals": 1},
        {"frames": 5},
        {"expect": "Label.text", "equals": "XYZ"},
        {"expect": "engine.routines", "equals": 0}
    ])", .source = &barContent()});
    EXPECT_TRUE(run.ok()) << run.why();
}

// Characters beyond ASCII count as UTF-16 does: one each, two for one outside the BMP,
// whose two halves show together.
TEST(Dialough, TextBeyondAsciiTypesWholeCharacters) {
    GameRun run({.script = R"([
        {"call": "Dialough.ShowDlgBar", "args": ["é😀!"]},
        {"expect": "Dialough.CharText", "equals": [233, 55357, 56832, 33]},
        {"expect": "Label.text", "equals": "é"},
        {"frames": 2},
        {"expect": "Label.text", "equals": "é"},       // the high half waits for the low one
        {"frames": 1},
        {"expect": "Label.text", "equals": "é😀"},
        {"frames": 1},
        {"expect": "Label.text", "equals": "é😀!"}
    ])", .source = &barContent()});
    EXPECT_TRUE(run.ok()) << run.why();
}
