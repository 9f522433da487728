// A clip path carries a cut-scene teacher, a kinematic body, through the trigger
// volumes that drive her: physics reports each volume once on the way in and once on
// the way out, to both sides, and the "sit" volume's reaction stops her where she is.
#include <gtest/gtest.h>

#include "platform/core/collider.h"
#include "platform/physics/physics.h"
#include "tests/platform/anim/anim_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// Logs its object's trigger callbacks; on entering a volume tagged "sit", plays "Sit".
class TeacherReaction : public Component {
public:
    void onTriggerEnter(Collider& other) override {
        note("enters", other);
        if (other.object().compareTag("sit")) object().getComponent<ClipPlayer>()->Play("Sit");
    }
    void onTriggerExit(Collider& other) override { note("leaves", other); }

private:
    void note(const char* what, Collider& other) {
        world().log(object().name() + " " + what + " " + other.object().name() + " at z " +
                    formatNumber(std::round(object().position().z * 1e4) / 1e4, JsonValue::Precision::Double));
    }
};
PH_COMPONENT(TeacherReaction);

// The volumes log their side of it.
class VolumeLog : public Component {
public:
    void onTriggerEnter(Collider& other) override { world().log(object().name() + " is entered by " + other.object().name()); }
    void onTriggerExit(Collider& other) override { world().log(object().name() + " is left by " + other.object().name()); }
};
PH_COMPONENT(VolumeLog);

// The teacher (a 0.5 m box on a kinematic body) walks 2 m/s along z to z = 10. The
// volume "facecamon" spans z 3..5, "Sit" z 7..9.
const std::string kCutScene = sceneOf(R"(
  { "name": "Teacher", "components": [
      { "type": "BoxCollider", "size": [0.5, 2, 0.5] },
      { "type": "RigidBody", "isKinematic": true },
      { "type": "ClipPlayer", "clips": [
          { "name": "Walking", "clip": "anim/Walk", "path": { "points": [[0, 0, 10]], "speed": 2 } },
          { "name": "Sit", "clip": "anim/Sit" } ] },
      { "type": "TeacherReaction" } ],
    "children": [ { "name": "Legs" } ] },
  { "name": "FaceCam", "tag": "facecamon", "position": [0, 0, 4],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] }, { "type": "VolumeLog" } ] },
  { "name": "SitSpot", "tag": "sit", "position": [0, 0, 8],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] }, { "type": "VolumeLog" } ] })");

const Files kClips = {
    {"assets/anim/Walk.clip.json", R"({ "loop": true, "tracks": [ { "object": "Legs", "property": "rotation",
        "keys": [ { "time": 0, "value": [-20, 0, 0] }, { "time": 0.5, "value": [20, 0, 0] }, { "time": 1, "value": [-20, 0, 0] } ] } ] })"},
    {"assets/anim/Sit.clip.json", R"({ "tracks": [ { "object": "Legs", "property": "rotation",
        "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [-90, 0, 0] } ] } ] })"},
};

TEST(ClipPathThroughTriggers, AKinematicTeacherEntersAndLeavesEachVolumeOnceAndSitStopsHerWhereSheIs) {
    AnimScene s({{"House", kCutScene}}, kClips);
    ASSERT_TRUE(s.openErrors.empty()) << joinedLines(s.openErrors);
    HeadlessResult r = s.run(R"([
        {"call": "ClipPlayer@Teacher.Play", "args": ["Walking"]},
        {"until": "ClipPlayer@Teacher.clip", "equals": "Sit", "timeout": 10},
        {"frames": 120},
        {"expect": "ClipPlayer@Teacher.playing", "equals": false} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    // Begun in frame 1, she is at z = (F - 1) / 30 after frame F's motion step; the
    // physics step of that frame sees her there. In at z > 2.75, out at z > 5.25, into
    // the sit spot at z > 6.75.
    EXPECT_EQ(s.logs(), (std::vector<std::string>{
                            "Teacher enters FaceCam at z 2.7667@84", "FaceCam is entered by Teacher@84",
                            "Teacher leaves FaceCam at z 5.2667@159", "FaceCam is left by Teacher@159",
                            "Teacher enters SitSpot at z 6.7667@204", "SitSpot is entered by Teacher@204"}))
        << "once each way, both sides; and once she sits she stays inside the sit spot";
    EXPECT_NEAR(s.obj("Teacher").position().z, 203.0f / 30, 1e-4) << "where Sit found her, 120 frames on";
}

}  // namespace
