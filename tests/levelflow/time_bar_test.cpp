// The level time limit on the real "GamePlay" frame: the table, the scene's value for
// other levels, exactly one failure, and what freezes the bar.
#include <gtest/gtest.h>

#include <string>

#include "levelflow/time_bar.h"
#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

int count(const GameRun& run, const char* event, const char* key, const std::string& value) {
    int n = 0;
    for (auto& e : run.events(event)) n += e.find(key)->asString() == value;
    return n;
}

}  // namespace

// The clock is on the play screen, which Play switches on: the briefing does not count.
TEST(TimeBar, TheLimitComesFromTheTableOrForOtherLevelsFromTheScene) {
    const float limits[] = {180, 240, 300, 300, 360, 420, 300, 80, 300, 300, 180, 180, 200, 240, 180};
    for (int level = -2; level <= 16; ++level) {
        // The scene sets 180 s for levels outside the table.
        const float limit = level >= 0 && level < 15 ? limits[level] : 180;
        GameRun run({.script = R"([
            {"expect": "path:Canvas/PlayScreen.active", "equals": false},
            {"frames": 90},
            {"click": "Canvas/InstructionPanel/Play"},
            {"expect": "path:Canvas/PlayScreen.active", "equals": true},
            {"frames": 1},
            {"expect": "TimeBar.maxTime", "equals": )" + std::to_string(limit) + R"(},
            {"expect": "TimeBar.timeLeft", "equals": )" + std::to_string(limit) + R"(},
            {"expect": "TimeBar.ads", "equals": true},
            {"expect": "path:Canvas/FailPanel/Box/TimeUptext.active", "equals": false},
            {"frames": 1},
            {"expect": "TimeBar.timeLeft", "equals": )" + std::to_string(limit - float(1.0 / 60)) + R"(},
            {"expect": "Image@Canvas/PlayScreen/TimeBar/Fill.fill", "equals": )" +
                        std::to_string((limit - float(1.0 / 60)) / limit) + R"(, "within": 1e-6}
        ])", .store = {{"Level", level}}, .scene = "GamePlay"});
        EXPECT_TRUE(run.ok()) << "Level " << level << ": " << run.why();
    }
}

// Outside 0..14 the bar keeps whatever limit the scene gives it (here 95 s, set before
// the bar's first frame), not the table's nor a built-in 180.
TEST(TimeBar, OutsideTheTableTheScenesOwnLimitHolds) {
    for (int level : {-1, 15, 99}) {
        GameRun run({.script = R"([
            {"set": "path:Canvas/PlayScreen.active", "value": true},
            {"set": "TimeBar.maxTime", "value": 95},
            {"frames": 1},
            {"expect": "TimeBar.maxTime", "equals": 95},
            {"expect": "TimeBar.timeLeft", "equals": 95},
            {"frames": 1},
            {"expect": "TimeBar.timeLeft", "equals": )" + std::to_string(95 - float(1.0 / 60)) + R"(}
        ])", .store = {{"Level", level}}, .scene = "GamePlay"});
        EXPECT_TRUE(run.ok()) << "Level " << level << ": " << run.why();
    }
}

// A cut-scene has hidden the player: the time running out still fails the level, and
// only once, even if time runs again afterwards.
TEST(TimeBar, TimeUpFailsTheLevelExactlyOnceAlsoWithThePlayerHidden) {
    GameRun run({.script = R"([
        {"click": "Canvas/InstructionPanel/Play"},
        {"frames": 1},
        {"set": "path:Player.active", "value": false},
        {"set": "TimeBar.timeLeft", "value": 0.05},
        {"frames": 3},
        {"expect": "path:Canvas/FailPanel.active", "equals": false},
        {"frames": 1},
        {"expect": "path:Canvas/FailPanel.active", "equals": true},
        {"expect": "path:Canvas/FailPanel/Box/TimeUptext.active", "equals": true},
        {"expect": "time.scale", "equals": 0},
        {"expect": "TimeBar.ads", "equals": false},
        {"expect": "Image@Canvas/PlayScreen/TimeBar/Fill.fill", "equals": 0},
        {"set": "time.scale", "value": 1},
        {"frames": 30}
    ])", .store = {{"Level", 7}}, .scene = "GamePlay"});
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(count(run, "sound", "clip", "sounds/Fail"), 1);
    int zero = 0;
    for (auto& e : run.events("timescale")) zero += e.find("value")->asNumber() == 0;
    EXPECT_EQ(zero, 1);  // the fail alone; the bar did not fail again once time ran
}

// Completing, pausing and failing by a catch all freeze the bar where it stands.
TEST(TimeBar, TheBarStandsStillWhileTheTimeScaleIs0) {
    for (const char* stop : {"OnComplete", "OnFail", "OnPause"}) {
        GameRun run({.script = R"([
            {"click": "Canvas/InstructionPanel/Play"},
            {"frames": 10},
            {"call": "GamePlayUI.)" + std::string(stop) + R"("},
            {"frames": 1},
            {"watch": "TimeBar.timeLeft"},
            {"frames": 600}
        ])", .store = {{"Level", 0}}, .scene = "GamePlay"});
        ASSERT_TRUE(run.ok()) << stop << ": " << run.why();
        int changes = 0;
        for (auto& w : run.events("watch")) changes += w.find("expr")->asString() == "TimeBar.timeLeft";
        EXPECT_EQ(changes, 1) << stop;  // the watch's first line, then nothing
        EXPECT_TRUE(TimeBar::ads) << stop;
    }
}
