// The caught player's way back: the video offer, the stand-in ad service's answer with
// no video ready, and the retry itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chase/enemy_controller.h"
#include "escape/game_manager.h"
#include "escape/player_handler.h"
#include "escape/time_controller.h"
#include "escape/ui_manager.h"
#include "platform/physics/debug_rays.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "tests/escape/escape_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// What the catching teacher leaves behind, set by hand: the fixture's teacher, with no
// mesh to walk, does not catch.
const std::string kCaught = R"({"set": "GameManager.isGameOver", "value": true},
    {"set": "path:Canvas/PlayerControls.active", "value": false},
    {"set": "path:Canvas/PlayerControls/Stick.active", "value": false},
    {"set": "path:Canvas/Fail.active", "value": true}, {"set": "path:Canvas/WatchVideo.active", "value": true},
    {"set": "EnemyController.isPlayerDetected", "value": true},
    {"set": "tag:Player.tag", "value": "Untagged"}, {"set": "RigidBody@Player.isKinematic", "value": true},
    {"set": "path:Player.rotation", "value": [0, 40, 0]})";

// The teacher sent back on its way: its front fan casts its first red ray 3 frames later.
bool sentBack(EscapeRun& run) {
    DebugRays& view = run.world.service<Physics>()->debugRays();
    view.setEnabled(true);
    run.step(3);
    bool red = false;
    for (const DebugRay& r : view.rays()) red |= r.frame == run.world.time().frame && r.colour == Colour{1, 0, 0, 1};
    view.setEnabled(false);
    return red;
}

}  // namespace

TEST(EscapeRetry, EachStepOfTheRetryAndTheSpawnPointOfTheArea) {
    struct Row {
        const char* what;
        const char* area;  // script steps setting the area flags
        const char* at;    // where the player is put, read right after the call
    };
    const char* standing = "[0, 0.92, 0]";
    const Row rows[] = {
        {"the top area: child 0", R"({"set": "GameManager.OnTop", "value": true},
            {"set": "GameManager.OnBottom", "value": false})", "[10, 0.92, 10]"},
        {"the bottom area: child 1", R"({"frames": 0})", "[-10, 0.92, -10]"},
        {"neither: in place", R"({"set": "GameManager.OnBottom", "value": false})", standing},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EscapeRun run(R"({"frames": 30}, )" + kCaught + ", " + r.area + R"(,
            {"set": "path:Player.position", "value": [0, 0.92, 0]},
            {"call": "GameManager.RetryAgainAfterWatchedVideo"},
            {"expect": "path:Player.position", "equals": )" + std::string(r.at) + R"(, "within": 1e-4})");
        ASSERT_TRUE(run.ok()) << run.why();
        Object& player = run.at("Player");
        EXPECT_FALSE(GameManager::instance->isGameOver);
        EXPECT_TRUE(run.shown("Canvas/PlayerControls") && run.shown("Canvas/PlayerControls/Stick"));
        EXPECT_FALSE(run.shown("Canvas/Fail") || run.shown("Canvas/WatchVideo"));
        EXPECT_FALSE(run.on<Image>("Canvas/Blood").enabled());
        EXPECT_EQ(player.tag(), "Player");
        EXPECT_NEAR(player.eulerAngles().y, 40, 1e-3);  // the rotation is kept
        EXPECT_FALSE(run.on<RigidBody>("Player").isKinematic);
        EXPECT_FALSE(EnemyController::instance->isPlayerDetected);
        EXPECT_TRUE(run.logLines().empty()) << run.logLines().front();
        EXPECT_TRUE(sentBack(run));
    }
}

// Everything gathered stays, twice over; the clock and the time scale are not touched.
TEST(EscapeRetry, KeepsItemsStonesDoorsExitFlagsAndTheClockTwiceInARow) {
    EscapeRun run(R"({"set": "PlayerHandler.has_Axe", "value": true}, {"set": "GameManager.Stone", "value": 3},
        {"set": "GameManager.GearBox", "value": true}, {"set": "AnimationController@Doors/Silver.enabled", "value": true},
        {"frames": 60}, )" + kCaught + R"(, {"call": "GameManager.RetryAgainAfterWatchedVideo"}, {"frames": 60}, )" +
                  kCaught + R"(, {"call": "GameManager.RetryAgainAfterWatchedVideo"}, {"frames": 1})");
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_TRUE(run.on<PlayerHandler>("Player").has_Axe);
    EXPECT_EQ(GameManager::instance->Stone, 3);
    EXPECT_TRUE(GameManager::instance->GearBox);
    EXPECT_EQ(run.states("Doors/Silver"), std::vector<std::string>{"Closed"});
    EXPECT_EQ(run.world.time().scale, 1);
    // 600 s at the start and 122 frames of play since.
    EXPECT_NEAR(run.on<TimeController>("/Clock").timeToCompleteLevel, 600 - 122.0 / 60, 1e-3);
    EXPECT_TRUE(run.logLines().empty()) << run.logLines().front();
}

TEST(EscapeRetry, TheVideoOfferComes240FramesAfterItsRoutineStarts) {
    EscapeRun run(R"({"frames": 1})");
    ASSERT_TRUE(run.ok()) << run.why();
    EnemyController::instance->startRoutine(GameManager::instance->WatchVideoAfterSomeSeconds(4));
    run.step(239);
    EXPECT_FALSE(run.shown("Canvas/WatchVideo"));
    run.step(1);
    EXPECT_TRUE(run.shown("Canvas/WatchVideo"));
}

TEST(EscapeRetry, TheVideoButtonsAndTheTaskPanelButton) {
    struct Row {
        const char* what;
        std::string steps;
    };
    const Row rows[] = {
        {"with no video ready anywhere, the video button retries in that frame",
         kCaught + R"(, {"call": "GameManager.WatchVideo"}, {"expect": "GameManager.isGameOver", "equals": false},
            {"expect": "path:Canvas/WatchVideo.active", "equals": false}, {"expect": "tag:Player.tag", "equals": "Player"})"},
        {"a video that cannot be shown: the no-ads panel",
         R"({"set": "path:Canvas/WatchVideo.active", "value": true}, {"call": "GameManager.VideoFailToLoad"},
            {"expect": "path:Canvas/WatchVideo.active", "equals": false},
            {"expect": "path:Canvas/NoAds.active", "equals": true})"},
        {"the task panel's button with no ad ready: hidden and running",
         R"({"set": "path:Canvas/TaskComplete.active", "value": true}, {"set": "time.scale", "value": 0},
            {"call": "GameManager.showAd"}, {"expect": "path:Canvas/TaskComplete.active", "equals": false},
            {"expect": "time.scale", "equals": 1})"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EscapeRun run(r.steps);
        ASSERT_TRUE(run.ok()) << run.why();
    }
}

// A reward arriving after Home finds no manager: one line, no crash.
TEST(EscapeRetry, ARewardAfterHomeIsSkippedWithOneLine) {
    EscapeRun run(R"({"call": "UIManager.Home"}, {"frames": 3}, {"expect": "scene.name", "equals": "MM"},
        {"call": "MonetisationScript.showRewarded"}, {"call": "MonetisationScript.showRewarded"})");
    ASSERT_TRUE(run.ok()) << run.why();
    // Nothing is ready anywhere, so each asks for the retry at once, and finds no manager.
    EXPECT_EQ(run.logLines(), (std::vector<std::string>{"no GameManager.instance: the retry after the video is skipped",
                                                        "no GameManager.instance: the retry after the video is skipped"}));
}
