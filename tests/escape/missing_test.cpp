// Content the escape code assumes but a scene may lack at run time: the call is
// skipped with one line naming what is missing, never a crash, and play goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escape/game_manager.h"
#include "tests/escape/escape_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// The fixture without its teacher.
void noTeacher(JsonValue& scene) {
    auto& roots = scene.find("objects")->items();
    std::erase_if(roots, [](const JsonValue& o) { return o.find("name")->asString() == "Teacher"; });
    JsonValue& gm = rootOf(scene, "GameManager").find("components")->items()[0];
    gm.set("enemy", JsonValue::null());
    gm.set("GhostAttackSound", JsonValue::null());
}

}  // namespace

TEST(EscapeMissing, WithoutATeacherTheAreaSwitchAndTheRetryLogOnce) {
    const std::string leaveTop = R"({"teleport": "tag:Player", "to": [20, 0.92, 0]}, {"frames": 2},
        {"teleport": "tag:Player", "to": [0, 0.92, 0]}, {"frames": 2})";
    EscapeRun run(leaveTop + "," + leaveTop + R"(, {"call": "GameManager.RetryAgainAfterWatchedVideo"},
        {"call": "GameManager.RetryAgainAfterWatchedVideo"}, {"frames": 1})",
                  {}, noTeacher);
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_TRUE(GameManager::instance->OnTop);  // the manager's part still happens
    EXPECT_EQ(run.logLines(), (std::vector<std::string>{
                                  "Player: PlayerHandler: EnemyController.instance is missing; skipped",
                                  "GameManager: GameManager: EnemyController.instance is missing; skipped"}));
}

TEST(EscapeMissing, ATakeWithNothingOfferedChangesNothing) {
    EscapeRun run(R"({"call": "GameManager.PickUp_InteractableObjects"},
        {"expect": "PlayerHandler.haveItem", "equals": false}, {"frames": 1})");
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(run.logLines(), std::vector<std::string>{
                                  "GameManager: GameManager: an offered item (PlayerHandler.currentObjectInHand) is "
                                  "missing; skipped"});
}
