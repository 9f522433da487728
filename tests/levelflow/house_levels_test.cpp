// The shipped house's levels as their plans leave them: after Play and at the plan's
// end no tag has two active objects (the look-at and the volumes find by tag), and the
// models the player holds sit under its camera, inactive in the file, with no collider
// to stop the look-at's ray; the night levels start under the night sky with the hail
// falling over the lawn.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/collider.h"
#include "platform/core/world.h"
#include "platform/nav/nav_build.h"
#include "platform/nav/navigation.h"
#include "tests/support/game_run.h"
#include "tests/support/world_lookup.h"

using namespace ph;
using namespace ph::test;

namespace {

// Tags with more than one active object, each with its count.
std::map<std::string, int> sharedTags(const World& world) {
    std::map<std::string, int> count;
    world.forEachObject([&](Object& o) {
        if (o.activeInHierarchy() && !o.tag().empty() && o.tag() != "Untagged") ++count[o.tag()];
        return false;
    });
    std::erase_if(count, [](const auto& kv) { return kv.second < 2; });
    return count;
}

std::string plan(int level) {
    return readBytes(std::string(PH_CONTENT_DIR) + "/autoplay/level" + std::to_string(level) + ".json");
}

}  // namespace

TEST(HouseLevels, OneActiveObjectPerTagAfterPlayAndAtThePlansEnd) {
    for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameRun afterPlay({.script = R"([{"frames": 60}, {"click": "Canvas/InstructionPanel/Play"}, {"frames": 2}])",
                           .store = {{"Level", level}},
                           .scene = "GamePlay"});
        ASSERT_TRUE(afterPlay.ok()) << afterPlay.why();
        EXPECT_EQ(sharedTags(afterPlay.world), (std::map<std::string, int>{}));
        GameRun played({.script = plan(level), .store = {{"Level", level}}, .scene = "GamePlay"});
        ASSERT_TRUE(played.ok()) << played.why();
        EXPECT_TRUE(objectAt(played.world, "Canvas/CompletePanel").activeInHierarchy());
        EXPECT_EQ(sharedTags(played.world), (std::map<std::string, int>{}));
    }
}

TEST(HouseLevels, HandModelsAreInactiveUnderTheCameraWithNoCollider) {
    GameRun run({.script = R"([{"frames": 1}])", .store = {{"Level", 0}}, .scene = "GamePlay"});
    ASSERT_TRUE(run.ok()) << run.why();
    const Object& camera = objectAt(run.world, "Player/Camera");
    ASSERT_GE(camera.childCount(), 6);
    for (int i = 0; i < camera.childCount(); ++i) {
        const Object& hand = *camera.child(i);
        SCOPED_TRACE(hand.name());
        EXPECT_FALSE(hand.activeSelf());
        EXPECT_EQ(hand.getComponentInChildren<Collider>(true), nullptr);
        // Ahead of the camera, low and to the right.
        EXPECT_GT(hand.localPosition().x, 0);
        EXPECT_LT(hand.localPosition().y, 0);
        EXPECT_GE(hand.localPosition().z, 0.4f);
        EXPECT_LE(hand.localPosition().z, 0.6f);
    }
}

TEST(HouseLevels, TheNightLevelsPlayUnderTheNightSkyWithTheHailFalling) {
    for (int level = 10; level <= 14; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameRun run({.script = R"([{"frames": 60}, {"click": "Canvas/InstructionPanel/Play"},
                                  {"expect": "render.skybox", "equals": "materials/NightSky"},
                                  {"until": "Particles@Environment/Hail.live", "timeout": 2}])",
                     .store = {{"Level", level}},
                     .scene = "GamePlay"});
        EXPECT_TRUE(run.ok()) << run.why();
    }
}

// No moment of a level is a black screen: where no other camera is on (level 3's
// briefing, the end of a level with no cut-scene of its own) the fallback camera shows
// the house, and under the player's camera it is not drawn at all.
TEST(HouseLevels, TheFallbackCameraShowsWhereNoOtherCameraIsOn) {
    const std::string fallback = R"({"expect": "render.views", "equals": ["FallbackCamera"]})";
    GameRun briefing({.script = R"([{"frames": 30}, )" + fallback + "]", .store = {{"Level", 3}}, .scene = "GamePlay"});
    EXPECT_TRUE(briefing.ok()) << briefing.why();
    GameRun playing({.script = R"([{"frames": 60}, {"click": "Canvas/InstructionPanel/Play"}, {"frames": 2},
                                   {"expect": "render.views", "equals": ["Player/Camera"]}])",
                     .store = {{"Level", 0}},
                     .scene = "GamePlay"});
    EXPECT_TRUE(playing.ok()) << playing.why();
    for (int level : {0, 9, 14}) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::string steps = plan(level);
        steps.insert(steps.rfind(']'), ", " + fallback + "\n");
        GameRun ended({.script = steps, .store = {{"Level", level}}, .scene = "GamePlay"});
        ASSERT_TRUE(ended.ok()) << ended.why();
        EXPECT_TRUE(objectAt(ended.world, "Canvas/CompletePanel").activeInHierarchy());
    }
}

// Level 2 plays on a set 1.3 km below the house: its player, put there at the load, stands
// on the set's floor (top y -691.2) within a second, in the briefing already, over ground
// the set's own navigation mesh walks, not the house's.
TEST(HouseLevels, LevelTwosPlayerStandsOnItsSetWithinASecondOfTheLoad) {
    GameRun run({.script = R"([{"watch": "path:Player.position"}, {"frames": 90}])",
                 .store = {{"Level", 2}},
                 .scene = "GamePlay"});
    ASSERT_TRUE(run.ok()) << run.why();
    const std::vector<JsonValue> moves = run.events("watch");
    ASSERT_FALSE(moves.empty());
    EXPECT_LE(moves.back().find("frame")->asNumber(), 60);  // still from then on
    const auto& at = moves.back().find("value")->items();
    EXPECT_NEAR(at[0].asNumber(), -1254.04, 0.01);
    EXPECT_NEAR(at[1].asNumber(), -691.2 + 0.9, 0.02);  // the body's centre, 0.9 m over its feet
    EXPECT_NEAR(at[2].asNumber(), 82.2, 0.01);
    EXPECT_TRUE(objectAt(run.world, "Canvas/InstructionPanel").activeInHierarchy());

    auto* nav = run.world.service<Navigation>();
    ASSERT_NE(nav, nullptr);
    const Vec3 feet{-1254.04f, -691.2f, 82.2f};
    const NavMeshData* set = nav->useMesh(feet);
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set, nav->useMesh(Vec3{-16, -0.5f, 20}));
    Vec3 ground;
    ASSERT_TRUE(set->nearestPoint(feet, 0.5f, ground));
    EXPECT_LT(distance(Vec3{ground.x, 0, ground.z}, Vec3{feet.x, 0, feet.z}), 0.05f);
    EXPECT_NEAR(ground.y, feet.y, 0.25f);
}

// The hall's stair joins the floors on the navigation mesh: a walk from the hall (the
// night levels' start) climbs it to the upper corridor, and one back comes down it.
TEST(HouseLevels, AWalkFromTheHallClimbsTheStairToTheUpperCorridorAndBack) {
    GameRun up({.script = R"([{"frames": 60}, {"click": "Canvas/InstructionPanel/Play"},
                             {"walk_to": "path:House/Waypoints/UpperCorridor", "timeout": 40}])",
                .store = {{"Level", 10}},
                .scene = "GamePlay"});
    ASSERT_TRUE(up.ok()) << up.why();
    const Vec3 top = objectAt(up.world, "Player").position();
    EXPECT_GT(top.y, 2.7f) << "over the upper floor's top";  // the player's pivot is 0.9 m up
    EXPECT_GT(top.x, -22.0f);                                // between the corridor's walls
    EXPECT_LT(top.x, -10.0f);
    EXPECT_GT(top.z, 22.0f) << "past the stairwell";
    GameRun down({.script = R"([{"frames": 60}, {"click": "Canvas/InstructionPanel/Play"},
                               {"walk_to": "path:House/Waypoints/UpperCorridor", "timeout": 40},
                               {"walk_to": "path:House/Waypoints/HallMiddle", "timeout": 40}])",
                  .store = {{"Level", 10}},
                  .scene = "GamePlay"});
    ASSERT_TRUE(down.ok()) << down.why();
    EXPECT_LT(objectAt(down.world, "Player").position().y, 1.0f) << "on the hall floor";
}
