// A prank level's spine played headless through the real scenes: the menu into a level,
// the typed instruction, Play, pause, the time limit, the panels and the ways out.
#include <gtest/gtest.h>

#include <string>

#include "levelflow/game_play_ui.h"
#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

// The frame of the first event `name` whose `key` reads `value`; -1 when none.
int frameOf(const std::vector<JsonValue>& events, const char* key, const JsonValue& value, int from = 0) {
    for (auto& e : events)
        if (int(e.find("frame")->asNumber()) >= from && *e.find(key) == value) return int(e.find("frame")->asNumber());
    return -1;
}

// Updates a limit of `limit` s takes to reach 0 or below, subtracting the 32-bit delta
// of one 1/60 s frame each time, as the bar does.
int updatesToRunOut(float limit) {
    const float delta = float(1.0 / 60);
    int k = 0;
    for (float left = limit; left > 0; left -= delta) ++k;
    return k;
}

}  // namespace

TEST(LevelSpine, Level7TypesItsInstructionPausesAndFailsOnceWhenTheTimeIsUp) {
    GameRun run({.script = scriptFile("spine/level7.json")});
    ASSERT_TRUE(run.ok()) << run.why();

    const int loaded = frameOf(run.events("scene"), "name", JsonValue::string("GamePlay"));
    ASSERT_GT(loaded, 0);
    // One character a frame: the j-th in the j-th frame after the load, to the last.
    const std::string text = GamePlayUI::kInstructions[7];
    int j = 0;
    for (auto& w : run.events("watch")) {
        if (w.find("expr")->asString() != "Dialough.DlgBar_Text") continue;
        if (j == int(text.size())) break;  // the next change is the menu's, where there is no bar
        ++j;
        EXPECT_EQ(w.find("frame")->asNumber(), loaded + j) << "character " << j;
        EXPECT_EQ(w.find("value")->asString(), text.substr(0, size_t(j)));
    }
    EXPECT_EQ(j, int(text.size()));
    // The typing goes on behind Play and ends two frames after its last character
    // (the music's fade-out, the other routine, ended before).
    int routinesGone = -1;
    for (auto& w : run.events("watch"))
        if (w.find("expr")->asString() == "engine.routines" && w.find("value")->asNumber() == 0) {
            routinesGone = int(w.find("frame")->asNumber());
            break;
        }
    EXPECT_EQ(routinesGone, loaded + int(text.size()) + 2);

    // The bar counted from the frame after Play (its first); the paused frames did not count.
    const int play = frameOf(run.events("ui"), "path", JsonValue::string("Canvas/InstructionPanel/Play"));
    ASSERT_GT(play, loaded);
    auto scales = run.events("timescale");
    const int paused = frameOf(scales, "value", JsonValue::number(0), loaded + 1);
    const int resumed = frameOf(scales, "value", JsonValue::number(1), paused);
    const int failed = frameOf(scales, "value", JsonValue::number(0), resumed);
    ASSERT_GT(paused, 0);
    ASSERT_GT(resumed, paused);
    // The pause frame counted its whole delta (fixed at its start); the resume frame none.
    EXPECT_EQ(failed, play + 1 + updatesToRunOut(80) + (resumed - paused));

    int fails = 0;
    for (auto& s : run.events("sound")) fails += s.find("clip")->asString() == "sounds/Fail";
    EXPECT_EQ(fails, 1);
}
