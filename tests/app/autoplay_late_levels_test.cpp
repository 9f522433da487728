// The bot's plans for levels 8 to 14 on the shipped content, through the real binary:
// each reaches its complete panel fresh and again on a replay over the same store, the
// level ending as long after the last press (or, for a zone, its entry) as its delayed
// completion says.
#include <gtest/gtest.h>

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

TEST(AutoplayLateLevels, EachPlanCompletesItsLevelFreshAndOnAReplay) {
    const ph::test::PlanCase cases[] = {
        {8, 930,       // the pizza messed up, the crying teacher 2.5 s on, the completion 13 s after
         {"Levels/Level8/TeacherWalkingLevel9: Walking", "Levels/Level8/SceneLevel9/Teacher: Cry"},
         {"Level=8", "Gas=0", "maindoorunlock=2"},
         {"House/Doors/BackDoorHinge/BackDoor: Open", "House/Doors/DiningDoorHinge/DiningDoor: Open",
          "Levels/Level8/PizzaTable/PizzaSpot/Pizza: Mess"},
         {"sounds/Click", "sounds/Click", "sounds/Door", "sounds/Click", "sounds/Door", "sounds/Click",
          "sounds/Pickup", "sounds/Complete"}},
        {9, 150, {},  // the television broken, the completion 2.5 s on; no teacher
         {"Level=9", "Gas=0", "maindoorunlock=2"},
         {"House/Doors/BackDoorHinge/BackDoor: Open", "House/Doors/LibraryDoorHinge/LibraryDoor: Open",
          "House/Doors/StudyLibraryDoorHinge/StudyLibraryDoor: Open", "Player/Camera/PlayerStick: Swing"},
         {"sounds/Click", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Door", "sounds/Click",
          "sounds/Door", "sounds/Click", "sounds/Door", "sounds/Click", "sounds/Pickup", "sounds/Complete"}},
        {10, 960,      // the needle in the sofa, the cut-scene 3 s on, the completion 13 s after
         {"Levels/Level10/TeacherWalkingLevel11: Walking", "Levels/Level10/LevelScene11/Teacher: Walking",
          "Levels/Level10/LevelScene11/Teacher: Sit", "Levels/Level10/LevelScene11/Teacher: Cry"},
         {"Level=10", "Gas=0", "maindoorunlock=2"},
         {"House/Doors/LibraryDoorHinge/LibraryDoor: Open", "House/Doors/StudyLibraryDoorHinge/StudyLibraryDoor: Open"},
         {"sounds/Click", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Door", "sounds/Click",
          "sounds/Door", "sounds/Click", "sounds/Pickup", "sounds/Complete"}},
        {11, 240,      // the gas poured, the fainted teacher 1 s on, the completion 3 s after
         {"Levels/Level11/TeacherBathTab: Laying", "Levels/Level11/TeacherScene12: Laying"},
         {"Level=11", "Gas=0", "Gas=1", "maindoorunlock=2"},  // "Gas" 0 at the start, on the replay too
         {"House/Doors/BackDoorHinge/BackDoor: Open", "Player/Camera/PlayerGas: Pour"},
         {"sounds/Click", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Door", "sounds/Click",
          "sounds/Pickup", "sounds/Complete"}},
        {12, 1020,     // the pan over the bomb, the cut-scene 4 s on, the completion 13 s after
         {"Levels/Level12/TeacherWalkingCoridorLevel13: Walking", "Levels/Level12/Level13Scene/Teacher: Walking",
          "Levels/Level12/Level13Scene/ReactionTeacher: Cry"},
         {"Level=12", "Gas=0", "maindoorunlock=2"},
         {"House/Doors/KitchenDoorHinge/KitchenDoor: Open"},
         {"sounds/Click", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Door", "sounds/Click",
          "sounds/Pickup", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Pickup", "sounds/Blast",
          "sounds/Complete"}},
        {13, 720,      // the chair sawn, the cut-scene 4 s on, the completion 8 s after
         {"Levels/Level13/TeacherWalkingLevel14: Walking", "Levels/Level13/Level14Scene/Teacher: Walking",
          "Levels/Level13/Level14Scene/Teacher: Sit", "Levels/Level13/Level14Scene/ReactionTeacher: Laying"},
         {"Level=13", "Gas=0", "maindoorunlock=2"},
         {"House/Doors/DiningDoorHinge/DiningDoor: Open", "Levels/Level13/ChairCuttingSaw/Saw: Saw"},
         {"sounds/Click", "sounds/Click", "sounds/Pickup", "sounds/Click", "sounds/Door", "sounds/Click",
          "sounds/Pickup", "sounds/Complete"}},
        {14, 60, {},  // out of the house with the money, the completion 1 s on; no teacher
         {"Level=14", "Gas=0", "maindoorunlock=2"},
         {"House/Doors/DiningDoorHinge/DiningDoor: Open", "House/Doors/BackDoorHinge/BackDoor: Open"},
         {"sounds/Click", "sounds/Click", "sounds/Door", "sounds/Click", "sounds/Pickup", "sounds/Click",
          "sounds/Door", "sounds/Complete"},
         "engine.delayed"},
    };
    for (const ph::test::PlanCase& c : cases)
        ph::test::expectPlanCompletesFreshAndOnAReplay(c, "ph_autoplay_late", ph::test::CountFrom::Raised);
}

}  // namespace
