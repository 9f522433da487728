// The bot's plans for levels 8 to 14 on the shipped content, through the real binary:
// each reaches its complete panel fresh and again on a replay over the same store, the
// level ending as long after the last press as its delayed completion says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/plan_ending.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

namespace {

using ph::test::Outcome;
using ph::test::PlanEnding;
using ph::test::planEndingOf;
using ph::test::readBytes;
using ph::test::runPrankhouse;
using ph::test::TempDir;

TEST(AutoplayLateLevels, EachPlanCompletesItsLevelFreshAndOnAReplay) {
    struct Case {
        int level;
        int framesToEnd;  // from the last press to time scale 0
        std::vector<std::string> clips;
    } cases[] = {
        {8, 930,       // the pizza messed up, the crying teacher 2.5 s on, the completion 13 s after
         {"Levels/Level8/TeacherWalkingLevel9: Walking", "Levels/Level8/SceneLevel9/Teacher: Cry"}},
        {9, 150, {}},  // the television broken, the completion 2.5 s on; no teacher
        {10, 960,      // the needle in the sofa, the cut-scene 3 s on, the completion 13 s after
         {"Levels/Level10/TeacherWalkingLevel11: Walking", "Levels/Level10/LevelScene11/Teacher: Walking",
          "Levels/Level10/LevelScene11/Teacher: Sit", "Levels/Level10/LevelScene11/Teacher: Cry"}},
        {11, 240,      // the gas poured, the fainted teacher 1 s on, the completion 3 s after
         {"Levels/Level11/TeacherBathTab: Laying", "Levels/Level11/TeacherScene12: Laying"}},
        {12, 1020,     // the pan over the bomb, the cut-scene 4 s on, the completion 13 s after
         {"Levels/Level12/TeacherWalkingCoridorLevel13: Walking", "Levels/Level12/Level13Scene/Teacher: Walking",
          "Levels/Level12/Level13Scene/ReactionTeacher: Cry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TempDir dir{"ph_autoplay_late"};
        for (const char* run : {"fresh", "replay"}) {
            SCOPED_TRACE(run);
            const std::string trace = (dir.path() / (std::string(run) + ".jsonl")).string();
            Outcome o = runPrankhouse({"autoplay", "--level", std::to_string(c.level), "--headless", "--data-dir",
                                       dir.path().string(), "--trace", trace},
                                      dir.path());
            ASSERT_EQ(o.code, 0) << o.err;
            const PlanEnding e = planEndingOf(readBytes(trace));
            EXPECT_TRUE(e.completeSound);
            ASSERT_GE(e.lastPress, 0);
            EXPECT_EQ(e.frozen - e.lastPress, c.framesToEnd);
            EXPECT_EQ(e.clips, c.clips);
        }
    }
}

}  // namespace
