// The bot's plans on the shipped content, through the real binary: each level's plan
// reaches its complete panel fresh and again on a replay over the same saved store,
// the level ends as long after the last press as its delayed completion says, and its
// store writes, states and sounds come in the order a player's run makes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/plan_case.h"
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

TEST(Autoplay, EachPlanCompletesItsLevelFreshAndOnAReplay) {
    const ph::test::PlanCase cases[] = {
        {0, 90, {},  // the main door's delayed completion, 1.5 s
         {"Level=0", "Gas=0", "maindoorunlock=1", "maindoorunlock=2", "maindoorunlock=2"},
         {"House/Doors/SideDoorHinge/SideDoor: Open", "House/Doors/KitchenDoorHinge/KitchenDoor: Open",
          "House/Doors/MainDoorHinge/MainDoor: Open"},
         {"sounds/Click", "sounds/Click", "sounds/Door", "sounds/Click", "sounds/Pickup", "sounds/Click",
          "sounds/Door", "sounds/Click", "sounds/Door", "sounds/Door", "sounds/Complete"}},
        {1, 450,      // the smash, the teacher's cry 3 s on, the completion 4.5 s after
         {"Levels/Level1/TeacherWalkingInLawn: Walking", "Levels/Level1/TeacherCryLawn: Cry"},
         {"Level=1", "Gas=0", "Hammer=1", "Hammer=1", "maindoorunlock=2"},
         {"Levels/Level1/ToolBenchDrawer/HammerDrawer: Open", "Player/Camera/PlayerHammer: Smash"},
         {"sounds/Click", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Pickup", "sounds/Click",
          "sounds/Pickup", "sounds/Smash", "sounds/Cry", "sounds/Complete"}},
        {2, 858,      // the phone thrown, the cut-scene 1.3 s on, the completion 13 s after
         {"Levels/Level2/teacherWalkingInCoridor: Walking", "Levels/Level2/SceneLevel5/Teacher: Walking",
          "Levels/Level2/SceneLevel5/Teacher: Cry"},
         {"Level=2", "Gas=0", "maindoorunlock=2"},
         {"Levels/Level2/Nightstand/DrawerSlot/PhoneDrawer: Open", "Player/Camera/MobilePlayer: Throw"},
         {"sounds/Click", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Pickup", "sounds/Click",
          "sounds/Pickup", "sounds/Pickup", "sounds/Complete"}},
        {3, 289,      // from her "Sit": the stage switch 1.5 s on, the snap 1.3 s after, the completion 2 s later
         {"Levels/Level3/Scene1/Teacher: Walking", "Levels/Level3/Scene1/Teacher: Picking Up",
          "Levels/Level3/Scene2/Teacher: Walking", "Levels/Level3/Scene2/Teacher: Idle",
          "Levels/Level3/Scene3/Teacher: Walking", "Levels/Level3/Scene4/Teacher: Walking",
          "Levels/Level3/Scene4/Teacher: Sit", "Levels/Level3/Scene5/Teacher: Pick",
          "Levels/Level3/Scene5/Teacher: Shock"},
         {"Level=3", "Gas=0"},  // its own ending writes no "maindoorunlock"
         {"House/Doors/LivingRoomDoorHinge/LivingRoomDoor: Open", "House/Doors/MainDoorHinge/MainDoor: Open",
          "House/Doors/StudyDoorHinge/StudyDoor: Open", "House/Doors/KitchenDoorHinge/KitchenDoor: Open",
          "Levels/Level3/NewspaperSpot/TableNewspaper: Cover"},
         {"sounds/Click", "sounds/Click", "sounds/Door", "sounds/Click", "sounds/Door", "sounds/Click",
          "sounds/Pickup", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Pickup", "sounds/Complete"},
         "Levels/Level3/Scene4/Teacher: Sit"},
        {4, 270,      // the lighter thrown, the crying teacher 1 s on, the completion 3.5 s after
         {"Levels/Level4/TeacherInTab: Laying", "Levels/Level4/TeacherCry: Cry"},
         {"Level=4", "Gas=0", "bathroomdoorunlock=1", "lighter=1", "maindoorunlock=2"},
         {"House/Doors/BackDoorHinge/BackDoor: Open", "House/Doors/BathroomDoorHinge/BathroomDoor: Open",
          "House/Doors/KitchenDoorHinge/KitchenDoor: Open", "Player/Camera/LighterPlayer: Throw"},
         {"sounds/Click", "sounds/Click", "sounds/Door", "sounds/Click", "sounds/Pickup", "sounds/Click",
          "sounds/Door", "sounds/Click", "sounds/Door", "sounds/Click", "sounds/Pickup", "sounds/Click",
          "sounds/Pickup", "sounds/Cry", "sounds/Complete"}},
        {5, 600,      // the cut-scene shown as the player leaves the house, the completion 10 s on
         {"Levels/Level5/TeacherWalkingLibrary: Walking", "Levels/Level5/Level6Scene/Teacher: Walking",
          "Levels/Level5/Level6Scene/Teacher: Disappointed"},
         {"Level=5", "Gas=0", "maindoorunlock=2"},
         {"House/Doors/BackDoorHinge/BackDoor: Open", "House/Doors/LibraryDoorHinge/LibraryDoor: Open"},
         {"sounds/Click", "sounds/Click", "sounds/Door", "sounds/Click", "sounds/Door", "sounds/Click",
          "sounds/Pickup", "sounds/Complete"},
         "path:Levels/Level5/Level6Scene.active"},
        {6, 900,      // the dress cut, the cut-scene 2 s on, the completion 13 s after
         {"Levels/Level6/TeacherWalkingCoridorLevel7: Walking", "Levels/Level6/Level7Scene/Teacher: Cry"},
         {"Level=6", "Gas=0", "maindoorunlock=2"},
         {"House/Doors/BackDoorHinge/BackDoor: Open", "House/Doors/DiningDoorHinge/DiningDoor: Open",
          "Levels/Level6/RoomCupboards/DoorHinge/CupboardDoor: Open", "Player/Camera/PlayerScissor: Cut"},
         {"sounds/Click", "sounds/Click", "sounds/Door", "sounds/Click", "sounds/Pickup", "sounds/Click",
          "sounds/Door", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Pickup", "sounds/Pickup",
          "sounds/Complete"}},
        {7, 960,      // the bell rung, the cut-scene 3 s on, the completion 13 s after
         {"Levels/Level7/TeacherWalkingLevel8: Walking", "Levels/Level7/CutSceneLevel8/Teacher: Walking",
          "Levels/Level7/CutSceneLevel8/Teacher: Cry"},
         {"Level=7", "Gas=0", "maindoorunlock=2"},
         {"Levels/Level7/Bell: Press", "House/Doors/MainDoorHinge/MainDoor: Open"},  // the door chain's
         {"sounds/Click", "sounds/Click", "sounds/Pickup", "sounds/Bell", "sounds/Complete"}},
    };
    for (const ph::test::PlanCase& c : cases)
        ph::test::expectPlanCompletesFreshAndOnAReplay(c, "ph_autoplay", ph::test::CountFrom::Shown);
}

TEST(Autoplay, AnUnreachableTargetFailsWithTheDistanceLeft) {
    // A plan's walk to level 2's bedroom set, 1.3 km off and far below: no ground the
    // player stands on comes near it.
    TempDir dir{"ph_autoplay"};
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(PH_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    {
        std::ofstream plan(content / "autoplay" / "level0.json");
        plan << "[\n  {\"frames\": 60},\n  {\"click\": \"Canvas/InstructionPanel/Play\"},\n"
                "  {\"walk_to\": \"path:Level2Set/Floor\"}\n]\n";
    }
    Outcome o = runPrankhouse({"autoplay", "--level", "0", "--headless", "--content", content.string()}, dir.path());
    EXPECT_EQ(o.code, 3) << o.err;
    EXPECT_NE(o.err.find("level0.json:4: walk_to path:Level2Set/Floor: unreachable on foot"), std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find(" m"), std::string::npos) << o.err;
}

TEST(Autoplay, APlanThatRunsPastItsLevelsTimeLimitFails) {
    // Level 7's limit is 80 s from Play. Waiting it out passed before; an until on the
    // complete panel timed out saying nothing of the level.
    struct Case {
        const char* what;
        const char* wait;        // the plan's step after Play
        const char* stepFailed;  // the run's own failure; null: it had none
    };
    const Case cases[] = {
        {"85 s of frames", R"({"frames": 5100})", nullptr},
        {"an until on the complete panel", R"({"until": "path:Canvas/CompletePanel.active", "equals": true, "timeout": 90})",
         "level7.json:4: until path:Canvas/CompletePanel.active: timed out"},
    };
    TempDir dir{"ph_autoplay"};
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(PH_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(content / "autoplay" / "level7.json")
            << "[\n  {\"frames\": 60},\n  {\"click\": \"Canvas/InstructionPanel/Play\"},\n  " << c.wait << "\n]\n";
        Outcome o = runPrankhouse({"autoplay", "--level", "7", "--headless", "--content", content.string()}, dir.path());
        EXPECT_EQ(o.code, 3) << o.err;
        EXPECT_NE(o.err.find("level 7 failed: its time limit of 80 s ran out before the plan reached the complete panel"),
                  std::string::npos)
            << o.err;
        if (c.stepFailed) {
            EXPECT_NE(o.err.find(c.stepFailed), std::string::npos) << o.err;
        }
    }
}

}  // namespace
