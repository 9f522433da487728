// A figure posed by the animation service: a clip player's clip and an animation
// controller's state name its pose, in the frame they change, and both stand still at
// time scale 0.
#include <gtest/gtest.h>

#include "platform/core/figure.h"
#include "tests/platform/anim/anim_fixture.h"

namespace ph::test {
namespace {

constexpr double kStep = 1.0 / 60;

// Clips that pose nothing of their own: the figure does the posing.
Files teacherClips() {
    return {{"assets/anim/Still.clip.json", R"({ "loop": true, "length": 1 })"},
            {"assets/anim/Teacher.controller.json", R"({
  "parameters": [ { "name": "Walk", "type": "bool" }, { "name": "Death", "type": "trigger" } ],
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "clip": "anim/Still",
      "transitions": [ { "to": "Walk", "conditions": [ { "parameter": "Walk", "is": true } ] } ] },
    { "name": "Walk", "clip": "anim/Still",
      "transitions": [ { "to": "Idle", "conditions": [ { "parameter": "Walk", "is": false } ], "duration": 0.5 } ] },
    { "name": "Death", "clip": "anim/Still" } ],
  "anyState": [ { "to": "Death", "conditions": [ { "parameter": "Death" } ] } ] })"}};
}

constexpr const char* kTeachers = R"({ "objects": [
  { "name": "CutScene", "components": [
      { "type": "ClipPlayer", "clips": [ { "name": "Walking", "clip": "anim/Still" }, { "name": "Sit", "clip": "anim/Still" },
                                         { "name": "Cry", "clip": "anim/Still" } ] },
      { "type": "Figure" } ] },
  { "name": "Patrol", "components": [
      { "type": "AnimationController", "controller": "anim/Teacher" }, { "type": "Figure" } ] } ] })";

TEST(FigureSource, AClipPlayersClipNamesThePoseAsSoonAsItPlays) {
    AnimScene s({{"S", kTeachers}}, teacherClips());
    const HeadlessResult r = s.run(R"([
        {"expect": "Figure@CutScene.pose", "equals": ""},
        {"call": "ClipPlayer@CutScene.Play", "args": ["Walking"]},
        {"expect": "Figure@CutScene.pose", "equals": "Walking"},
        {"frames": 30},
        {"call": "ClipPlayer@CutScene.Play", "args": ["Sit"]},
        {"expect": "Figure@CutScene.pose", "equals": "Sit"},
        {"frames": 1},
        {"expect": "path:CutScene.pose", "equals": "Sit"} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    const Figure& f = s.get<Figure>("CutScene");
    EXPECT_NEAR(f.poseTime(), kStep, 1e-6) << "from the frame Sit began";
    EXPECT_EQ(f.joints(), figurePose("Sit", f.poseTime()));
}

TEST(FigureSource, AControllersStateNamesThePoseInTheFrameItIsTaken) {
    AnimScene s({{"S", kTeachers}}, teacherClips());
    s.load();
    s.frames(2);
    Figure& f = s.get<Figure>("Patrol");
    auto& controller = s.get<AnimationController>("Patrol");
    EXPECT_EQ(f.poseName(), "Idle");

    controller.setBool("Walk", true);
    s.frames(1);
    EXPECT_EQ(f.poseName(), "Walk");
    EXPECT_EQ(f.poseTime(), 0) << "the transition was taken in this frame's motion step";
    s.frames(20);
    EXPECT_NEAR(f.poseTime(), 20 * kStep, 1e-5);

    // Blending back to Idle: the figure shows the state it blends into, at once.
    controller.setBool("Walk", false);
    s.frames(1);
    EXPECT_TRUE(controller.isInTransition(0));
    EXPECT_EQ(f.poseName(), "Idle");

    // At time scale 0 a trigger waits, and the pose with it.
    s.frames(40);
    const double t = f.poseTime();
    s.world.setTimeScale(0);
    controller.setTrigger("Death");
    s.frames(10);
    EXPECT_EQ(f.poseName(), "Idle");
    EXPECT_EQ(f.poseTime(), t);
    s.world.setTimeScale(1);
    s.frames(1);
    EXPECT_EQ(f.poseName(), "Death");

    // A disabled controller has no state: the figure stands.
    controller.setEnabled(false);
    EXPECT_EQ(f.poseName(), "");
    EXPECT_EQ(f.joints(), FigureJoints{});
}

}  // namespace
}  // namespace ph::test
