// The walking teachers of the shipped levels: the player put in her way (on level 1's
// lawn, in level 2's corridor) is caught as anywhere else, and the caught teacher
// stands on the level's "caught" spot.
#include <gtest/gtest.h>

#include "tests/support/world_lookup.h"
#include "tests/teacher/teacher_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

int firstLine(const GameRun& run, const std::string& expr, const std::string& value) {
    for (auto& w : watched(run, expr))
        if (std::stoi(w) > 2 && w.substr(w.find(' ') + 1) == value) return std::stoi(w);
    return -1;
}

}  // namespace

TEST(HouseCatch, EachLevelsWalkingTeacherCatchesThePlayerInHerPath) {
    struct Case {
        int level;
        const char* walker;
        const char* caught;
        const char* spot;
        const char* wait;  // where the player waits in her way
    } cases[] = {
        // Her round starts at (-100, -30) going +z at 1.2 m/s; the player waits 12 m up it.
        {1, "Levels/Level1/TeacherWalkingInLawn", "Levels/Level1/LevelFailTeacher", "Levels/Level1/CaughtSpot",
         "[-100, 0.45, -18]"},
        // The set's corridor: from (-1246.5, 82.4) going +x; the player waits 5 m along it.
        {2, "Levels/Level2/teacherWalkingInCoridor", "Levels/Level2/LevelFailTeacher", "Levels/Level2/CaughtSpot",
         "[-1241.5, -690.3, 82.4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameRun run({.script = std::string(R"([
            {"watch": ["path:Player.active", "path:Canvas/PlayerControls.active", "path:)") + c.walker +
                               R"(.active", "path:Canvas/FailPanel.active"]},
            {"frames": 60},
            {"click": "Canvas/InstructionPanel/Play"},
            {"teleport": "tag:Player", "to": )" + c.wait + R"(},
            {"until": "path:Canvas/FailPanel.active", "timeout": 30},
            {"frames": 1}
        ])",
                     .store = {{"Level", c.level}},
                     .scene = "GamePlay"});
        ASSERT_TRUE(run.ok()) << run.why();
        const int C = firstLine(run, "path:Player.active", "false");
        ASSERT_GT(C, 60);
        EXPECT_EQ(firstLine(run, "path:Canvas/PlayerControls.active", "false"), C);
        EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Attack"), std::vector<int>{C});
        EXPECT_EQ(firstLine(run, std::string("path:") + c.walker + ".active", "false"), C + 6);
        EXPECT_EQ(firstLine(run, "path:Canvas/FailPanel.active", "true"), C + 181);
        EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Fail"), std::vector<int>{C + 181});
        const Object& teacher = objectAt(run.world, c.caught);
        EXPECT_NEAR(distance(teacher.position(), objectAt(run.world, c.spot).position()), 0, 1e-4);
    }
}
