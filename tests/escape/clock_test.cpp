// The escape's countdown clock on the fixture: the text it shows, the warning, the end
// of the time, the table entry by "Level", and what stops it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escape/time_controller.h"
#include "platform/ui/label.h"
#include "tests/escape/escape_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// Time stopped first (the frame of a change keeps the delta it began with), then the
// time left set, then a frame for the clock to show it.
std::string showing(const std::string& seconds) {
    return R"({"set": "time.scale", "value": 0}, {"frames": 1},
        {"set": "TimeController.timeToCompleteLevel", "value": )" + seconds + R"(}, {"frames": 1})";
}

}  // namespace

TEST(EscapeClock, ShowsMinutesAndSecondsWithTheWarningBelowFive) {
    struct Row {
        const char* seconds;
        const char* text;
        bool warning;
    };
    const Row rows[] = {
        {"125.7", "02:05", false}, {"59.2", "00:59", false}, {"9.9", "00:09", false}, {"0.3", "00:00", true},
        {"600", "010:00", false},  {"5.0", "00:05", false},  {"4.99", "00:04", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seconds);
        EscapeRun run(showing(r.seconds));
        ASSERT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(run.on<Label>("Canvas/Clock").text, r.text);
        const auto& warning = run.on<Label>("Canvas/TimeUp");
        EXPECT_EQ(warning.enabled(), r.warning);
        EXPECT_EQ(warning.text, r.warning ? "Time's Up You Are Late " : "");
    }
}

TEST(EscapeClock, TheEndOfTheTimeFailsAndHoldsAtZero) {
    EscapeRun run(R"({"set": "TimeController.timeToCompleteLevel", "value": 0.01}, {"frames": 1},
        {"expect": "time.scale", "equals": 0}, {"expect": "path:Canvas/Fail.active", "equals": true},
        {"expect": "Label@Canvas/Clock.text", "equals": "00:00"}, {"frames": 30},
        {"expect": "Label@Canvas/Clock.text", "equals": "00:00"}, {"expect": "time.scale", "equals": 0},
        {"expect": "path:Canvas/Fail.active", "equals": true})");
    ASSERT_TRUE(run.ok()) << run.why();
    const float left = run.on<TimeController>("/Clock").timeToCompleteLevel;
    EXPECT_LT(left, 0);
    EXPECT_GT(left, -1.0f / 60);  // no counting once it is over
}

TEST(EscapeClock, TheLevelPicksTheTableEntry) {
    struct Row {
        std::vector<std::pair<std::string, int>> store;
        int entry;
        float seconds;  // that entry of the fixture's table
    };
    const Row rows[] = {{{{"Level", 12}}, 2, 240}, {{{"Level", 0}}, 0, 600}, {{}, 0, 600}, {{{"Level", -3}}, 7, 100}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        EscapeRun run(R"({"frames": 1})", r.store);
        ASSERT_TRUE(run.ok()) << run.why();
        const auto& clock = run.on<TimeController>("/Clock");
        EXPECT_EQ(clock.remainder, r.entry);
        EXPECT_FLOAT_EQ(clock.timeToCompleteLevel, r.seconds - 2.0f / 60);
    }
}

TEST(EscapeClock, AnEntryOfZeroFailsInTheFirstFrame) {
    EscapeRun run(R"({"frames": 1})", {}, [](JsonValue& scene) {
        JsonValue& clock = rootOf(scene, "Clock").find("components")->items()[0];
        clock.find("timeToCompleteLevels")->items()[0] = JsonValue::integer(0);
    });
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(scaleFrames(run, 0), std::vector<int64_t>{1});
    EXPECT_TRUE(run.shown("Canvas/Fail"));
    EXPECT_EQ(run.on<Label>("Canvas/Clock").text, "00:00");
    EXPECT_TRUE(run.on<Label>("Canvas/TimeUp").enabled());
}

// 40 frames count before the reload: 11 up to the pause, 29 after the resume (the frame
// of the resume began paused); the reload's first frame counts one.
TEST(EscapeClock, APauseStopsItACatchDoesNotAReloadStartsItAfresh) {
    EscapeRun run(R"({"frames": 10}, {"call": "UIManager.Pause"}, {"frames": 1},
        {"watch": "TimeController.timeToCompleteLevel"}, {"frames": 30}, {"call": "UIManager.Resume"},
        {"set": "GameManager.isGameOver", "value": true}, {"set": "RigidBody@Player.isKinematic", "value": true},
        {"set": "tag:Player.tag", "value": "Untagged"}, {"frames": 30},
        {"expect": "TimeController.timeToCompleteLevel", "equals": 599.3333, "within": 1e-3},
        {"call": "UIManager.Restart1"}, {"frames": 3},
        {"expect": "TimeController.timeToCompleteLevel", "equals": 599.9833, "within": 1e-3})");
    ASSERT_TRUE(run.ok()) << run.why();
    // The paused stretch wrote no change; the running one did.
    int during = 0;
    for (auto& e : run.events("watch"))
        if (e.find("frame")->asNumber() <= 41) ++during;
    EXPECT_EQ(during, 1);  // the watch's first reading only
}
