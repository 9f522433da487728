// The slingshot and its stones, as a player takes it, fires and collects stones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chase/enemy_controller.h"
#include "escape/game_manager.h"
#include "platform/physics/rigid_body.h"
#include "tests/escape/escape_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// The slingshot taken and in hand, the view straight down the range (+z).
const std::string kArmed = R"({"aim": "path:Things/SlingShot"}, {"frames": 1}, {"click": "Canvas/PickUp"},
    {"frames": 1}, {"click": "Canvas/SlingShotButton"}, {"frames": 1},
    {"set": "path:Player.rotation", "value": [0, 0, 0]}, {"set": "path:Player/Camera.rotation", "value": [0, 0, 0]},
    {"frames": 1})";
const std::string kShoot = R"({"press": "Canvas/Fire"}, {"frames": 1}, {"release": true})";


int downsOn(const EscapeRun& run, const std::string& path) {
    int n = 0;
    for (auto& e : run.events("ui"))
        if (e.find("action")->asString() == "down" && e.find("path")->asString() == path) ++n;
    return n;
}

}  // namespace

TEST(EscapeSlingShot, OneShotSpendsTheDefaultStoneAndTheFireButtonTakesNoPressAfter) {
    EscapeRun run(kArmed + R"(, {"expect": "GameManager.Stone", "equals": 1},
        {"expect": "path:Canvas/Fire.active", "equals": true},
        {"expect": "path:Player/Camera/SlingShot.active", "equals": true}, )" + kShoot + R"(, {"frames": 2},
        {"expect": "GameManager.Stone", "equals": 0},
        {"expect": "Button@Canvas/Fire.interactable", "equals": false},
        {"expect": "Image@Canvas/Fire.touchTarget", "equals": false},
        {"press": "Canvas/Fire"}, {"frames": 1}, {"release": true}, {"frames": 70},
        {"expect": "GameManager.Stone", "equals": 0})");
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(downsOn(run, "Canvas/Fire"), 1);  // the second press found no touch target
}

TEST(EscapeSlingShot, AClickOnTheEmptyFireButtonIsRefused) {
    EscapeRun clicked(kArmed + "," + kShoot + R"(, {"frames": 2}, {"click": "Canvas/Fire"})");
    EXPECT_EQ(clicked.result.status, RunStatus::ScriptError);
    EXPECT_NE(clicked.result.message.find("refused"), std::string::npos) << clicked.result.message;
}

TEST(EscapeSlingShot, AStoneTakenAtZeroMakesTheFireButtonUsableAtOnce) {
    EscapeRun run(kArmed + "," + kShoot + R"(, {"frames": 2},
        {"aim": "path:Stones/Pebble1"}, {"frames": 1}, {"click": "Canvas/StonePickUp"},
        {"expect": "GameManager.Stone", "equals": 1}, {"expect": "Button@Canvas/Fire.interactable", "equals": true},
        {"expect": "Image@Canvas/Fire.touchTarget", "equals": true},
        {"expect": "path:Stones/Pebble1.active", "equals": false},
        {"expect": "PlayerHandler.haveItem", "equals": false})");
    ASSERT_TRUE(run.ok()) << run.why();
}

// The release fires at once, mid-pull; the copy flies at 40 m/s along StonePos, spends
// its stone as it starts, and is gone 1 s later.
TEST(EscapeSlingShot, TheShotFliesFromStonePosAndIsGoneASecondLater) {
    EscapeRun run(kArmed + R"(, {"press": "Canvas/Fire"}, {"frames": 5}, {"release": true},
        {"expect": "path:/Shot.active", "equals": true}, {"expect": "GameManager.Stone", "equals": 1})");
    ASSERT_TRUE(run.ok()) << run.why();
    Object& pulled = run.at("Player/Camera/Pulled");
    EXPECT_NE(run.at("Player/Camera/SlingShot").localPosition().z, pulled.localPosition().z);  // not yet pulled back
    Object& shot = run.at("/Shot");
    EXPECT_NEAR(distance(shot.position(), run.at("Player/Camera/StonePos").position()), 0, 1e-4);
    const size_t objects = run.world.objectCount();
    run.step(1);  // it starts: the launch
    EXPECT_EQ(GameManager::instance->Stone, 0);
    const Vec3 v = shot.getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.y, 0, 1e-3);
    EXPECT_NEAR(v.z, 40, 1e-3);
    run.step(59);
    EXPECT_EQ(run.world.objectCount(), objects);
    run.step(1);
    EXPECT_EQ(run.world.objectCount(), objects - 1);
}

TEST(EscapeSlingShot, EveryContactWithTheTeachersLayerKnocksItDown) {
    EscapeRun run(kArmed + "," + kShoot);
    ASSERT_TRUE(run.ok()) << run.why();
    // Through the wall (layer 0), then the arm and the body (layer 7): each knock-down
    // is counted and undone at once, so the next shows too.
    int hits = 0;
    for (int frame = 0; frame < 40; ++frame) {
        run.step(1);
        if (EnemyController::instance->IsDown) {
            ++hits;
            EnemyController::instance->IsDown = false;
        }
    }
    EXPECT_EQ(hits, 2);
}

TEST(EscapeSlingShot, PuttingItAwayHidesTheFireButtonAndKeepsTheSupply) {
    EscapeRun run(kArmed + R"(, {"set": "GameManager.Stone", "value": 3}, {"click": "Canvas/SlingShotButton"},
        {"expect": "path:Canvas/Fire.active", "equals": false},
        {"expect": "path:Player/Camera/SlingShot.active", "equals": false},
        {"expect": "GameManager.SlingShot", "equals": false}, {"expect": "GameManager.Stone", "equals": 3})");
    ASSERT_TRUE(run.ok()) << run.why();
}
