// The walking teacher of level 1 in the shipped house: the player put in her way on
// the lawn is caught as anywhere else, and the caught teacher stands on the level's
// "caught" spot.
#include <gtest/gtest.h>

#include "tests/support/world_lookup.h"
#include "tests/teacher/teacher_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

constexpr const char* kWalker = "Levels/Level1/TeacherWalkingInLawn";
constexpr const char* kCaught = "Levels/Level1/LevelFailTeacher";

int firstLine(const GameRun& run, const std::string& expr, const std::string& value) {
    for (auto& w : watched(run, expr))
        if (std::stoi(w) > 2 && w.substr(w.find(' ') + 1) == value) return std::stoi(w);
    return -1;
}

}  // namespace

TEST(HouseCatch, LevelOnesLawnTeacherCatchesThePlayerInHerPath) {
    // Her round starts at (-100, -30) going +z at 1.2 m/s; the player waits 12 m up it.
    GameRun run({.script = std::string(R"([
        {"watch": ["path:Player.active", "path:Canvas/PlayerControls.active", "path:)") + kWalker +
                           R"(.active", "path:Canvas/FailPanel.active"]},
        {"frames": 60},
        {"click": "Canvas/InstructionPanel/Play"},
        {"teleport": "tag:Player", "to": [-100, 0.45, -18]},
        {"until": "path:Canvas/FailPanel.active", "timeout": 30},
        {"frames": 1}
    ])",
                 .store = {{"Level", 1}},
                 .scene = "GamePlay"});
    ASSERT_TRUE(run.ok()) << run.why();
    const int C = firstLine(run, "path:Player.active", "false");
    ASSERT_GT(C, 60);
    EXPECT_EQ(firstLine(run, "path:Canvas/PlayerControls.active", "false"), C);
    EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Attack"), std::vector<int>{C});
    EXPECT_EQ(firstLine(run, std::string("path:") + kWalker + ".active", "false"), C + 6);
    EXPECT_EQ(firstLine(run, "path:Canvas/FailPanel.active", "true"), C + 181);
    EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Fail"), std::vector<int>{C + 181});
    const Object& teacher = objectAt(run.world, kCaught);
    EXPECT_NEAR(distance(teacher.position(), objectAt(run.world, "Levels/Level1/CaughtSpot").position()), 0, 1e-4);
}
