// The shipped house's levels 8 to 14 as their plans leave them: after Play and at the
// plan's end no tag has two active objects (the look-at and the volumes find by tag);
// the night levels start under the night sky with the hail falling over the lawn.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/world.h"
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

TEST(HouseLateLevels, OneActiveObjectPerTagAfterPlayAndAtThePlansEnd) {
    for (int level = 8; level <= 14; ++level) {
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

TEST(HouseLateLevels, TheNightLevelsPlayUnderTheNightSkyWithTheHailFalling) {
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
