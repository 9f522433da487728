// The menu teacher: "Walking" from her first frame, "Salsa" on each contact with a
// "salsa" volume, nothing for volumes of other tags; and in the real menu, her walk
// into the dance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

// A teacher who stands still (her clips carry no path) between two volumes.
const char* kStage = R"({ "objects": [
  { "name": "Teacher", "components": [
      { "type": "ClipPlayer", "clips": [ { "name": "Walking", "clip": "anim/TeacherWalk" },
                                         { "name": "Salsa", "clip": "anim/TeacherSalsa" } ] },
      { "type": "RigidBody", "isKinematic": true },
      { "type": "BoxCollider", "size": [0.6, 1.7, 0.4], "center": [0, 0.85, 0] },
      { "type": "TeacherMainMenu" } ],
    "children": [ { "name": "Body", "children": [ { "name": "LeftArm" }, { "name": "RightArm" } ] } ] },
  { "name": "Dance", "tag": "salsa", "position": [10, 1, 0],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] } ] },
  { "name": "Stage", "tag": "stage", "position": [-10, 1, 0],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] } ] } ] })";

std::vector<std::string> clipsBegun(const GameRun& run) {
    std::vector<std::string> out;
    for (auto& e : run.events("clip")) out.push_back(std::to_string(int(e.find("frame")->asNumber())) + " " + e.find("clip")->asString());
    return out;
}

}  // namespace

TEST(TeacherMainMenu, WalksFromTheFirstFrameAndDancesOnEachSalsaContact) {
    GameRun run({.script = R"([
        {"expect": "ClipPlayer.clip", "equals": "Walking"},
        {"teleport": "path:Teacher", "to": [-10, 0, 0]},
        {"frames": 3},
        {"expect": "ClipPlayer.clip", "equals": "Walking"},
        {"teleport": "path:Teacher", "to": [10, 0, 0]},
        {"frames": 3},
        {"expect": "ClipPlayer.clip", "equals": "Salsa"},
        {"call": "ClipPlayer.Play", "args": ["Walking"]},
        {"teleport": "path:Teacher", "to": [0, 0, 0]},
        {"frames": 3},
        {"teleport": "path:Teacher", "to": [10, 0, 0]},
        {"frames": 3},
        {"expect": "ClipPlayer.clip", "equals": "Salsa"}
    ])", .scene = "Stage", .source = &shippedContentWith("Stage", kStage)});
    ASSERT_TRUE(run.ok()) << run.why();
    // Frame 1's start pass began the walk; each entry into the salsa volume, in the
    // physics step of the frame she was put there, the dance; the stage volume nothing.
    EXPECT_EQ(clipsBegun(run), (std::vector<std::string>{"1 Walking", "4 Salsa", "7 Walking", "10 Salsa"}));
}

// In the menu she walks in from the left, into the salsa volume, and dances there.
TEST(TeacherMainMenu, InTheMenuSheWalksIntoTheSalsaVolumeAndDances) {
    GameRun run({.script = R"([
        {"expect": "ClipPlayer@Teacher.clip", "equals": "Walking"},
        {"until": "ClipPlayer@Teacher.clip", "equals": "Salsa", "timeout": 20},
        {"frames": 120},
        {"expect": "ClipPlayer@Teacher.clip", "equals": "Salsa"}
    ])", .store = {{"PP", 1}}});
    ASSERT_TRUE(run.ok()) << run.why();
    Object* teacher = run.world.find("Teacher");
    Object* volume = run.world.find("Salsa");
    ASSERT_NE(teacher, nullptr);
    ASSERT_NE(volume, nullptr);
    // She stopped where she met the volume: at its left edge, less her half depth.
    EXPECT_NEAR(teacher->position().x, volume->position().x - 0.6f - 0.2f, 0.05);
    EXPECT_EQ(clipsBegun(run).size(), 2u);
}
