// The player's script steps, run headless: teleport, aim, move and look drive the real
// controller; a target that names nothing or several objects, or no player at all, is a
// script error; the same script gives the same trace in every run.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/trace.h"
#include "platform/headless/headless.h"
#include "platform/physics/first_person_controller.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ph::test {
namespace {

// Logs contacts to the world's log, so they land in the trace.
class PtTraceRecorder : public Component {
public:
    // The text carries no frame number, unlike PtRecorder's, because a trace line has its own
    // "frame" field. Contact exits are not overridden here, so they leave no line.
    void onTriggerEnter(Collider& o) override { log(object().name() + " trigger enter " + o.object().name()); }
    void onTriggerExit(Collider& o) override { log(object().name() + " trigger exit " + o.object().name()); }
    void onContactEnter(Collider& o) override { log(object().name() + " contact enter " + o.object().name()); }
};
PH_COMPONENT(PtTraceRecorder);

// A room: the player at the origin facing +z, a key on a table, a zone, two "lamp"s.
constexpr const char* kRoom = R"({ "objects": [
    { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [30, 1, 30] } ] },
    { "name": "Player", "tag": "Player", "position": [0, 0.9, 0],
      "components": [ { "type": "FirstPersonController" }, { "type": "PtTraceRecorder" } ],
      "children": [ { "name": "Eyes", "tag": "MainCamera", "position": [0, 0.7, 0], "components": [ { "type": "Camera" } ] } ] },
    { "name": "Key", "tag": "key", "position": [3, 0.8, 4],
      "components": [ { "type": "BoxCollider", "size": [0.1, 0.05, 0.2], "center": [0, 0.1, 0] } ] },
    { "name": "Marker", "position": [-2, 3, -2] },
    { "name": "Zone", "position": [8, 1, 0], "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
                                                          { "type": "PtTraceRecorder" } ] },
    { "name": "Lamp1", "tag": "lamp" }, { "name": "Lamp2", "tag": "lamp" } ] })";

// The whole run happens in the constructor. A test then reads the outcome from `result` and
// `trace`, or queries `world` as the last frame left it. Loading the scene and installing the
// services are left to runHeadless, where PhysicsScene does both itself.
struct ScriptedRun {
    Content content;
    World world;
    Trace trace;
    HeadlessResult result;

    ScriptedRun(const std::string& script, const char* scene = kRoom) {
        world.setLogToStderr(false);
        world.setSceneSource(&content);
        // Set before runHeadless, so that the events of the run itself land in the trace.
        world.setTrace(&trace);
        content.addScene("Room", scene, "scenes/Room.json");
        HeadlessOptions o;
        o.scriptText = script;
        // Error messages open with this name, which is why the expected texts below start with
        // "test.json:1:".
        o.scriptName = "test.json";
        result = runHeadless(world, o);
    }
    // The path must name an object of the scene, since the result of find is dereferenced at once.
    Object& obj(const char* path) { return *world.find(path); }
};

// The zone spans x 7 to 9, so x = 8 puts the player in its middle. The expect stands before the
// last frames step: it sees the new position before physics steps again, and that one frame must
// then report the overlap.
TEST(PlayerSteps, TeleportMovesAtOnceAndTheVolumeReportsInThatFramesStep) {
    ScriptedRun r(R"([ {"frames": 2},
        {"teleport": "tag:Player", "to": [8, 0.9, 0]},
        {"expect": "tag:Player.position", "equals": [8, 0.9, 0]},
        {"frames": 1} ])");
    ASSERT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
    // Two frames ran before the teleport, so the enter belongs to frame 3, at 3 / 60 = 0.05 s.
    // Scaled and real time agree because the script leaves the time scale alone.
    EXPECT_NE(r.trace.lines().find(R"("frame":3,"time":0.05,"real":0.05,"event":"log","text":"Player trigger enter Zone")"),
              std::string::npos)
        << r.trace.lines();
}

// The two targets cover both ways to pick the point: the key has a collider whose centre is off
// its pivot, the marker has no collider and is aimed at by its position. The marker is also behind
// the player and above the eyes, so it takes a large turn and an upward pitch.
TEST(PlayerSteps, AimPutsTheTargetsColliderCentreOnTheCentreRay) {
    for (const char* target : {"tag:key", "path:Marker"}) {
        ScriptedRun r(std::string(R"([ {"aim": ")") + target + R"("}, {"frames": 1} ])");
        ASSERT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
        Camera* cam = Camera::main(r.world);
        ASSERT_TRUE(cam);
        const Ray ray = Physics::centreRay(*cam);
        // The key's pivot is at y = 0.8 and its box centre is 0.1 higher, hence 0.9.
        const Vec3 want = std::string(target) == "tag:key" ? Vec3{3, 0.9f, 4} : Vec3{-2, 3, -2};
        const Vec3 toWant = normalized(want - ray.origin);
        // The dot of two unit vectors is the cosine of the angle between them; 1e-6 below 1 allows
        // about 0.08 degrees.
        EXPECT_NEAR(dot(toWant, ray.direction), 1, 1e-6f) << target;
        // Neither target is at eye height (0.9 + 0.7 = 1.6), so a pitch is needed, and it must go
        // to the Eyes rather than tilt the body.
        EXPECT_NEAR(r.obj("Player").up().y, 1, 1e-5f) << "the body stays level";
        // The box is only 0.05 high, from y = 0.875 to 0.925, so a ray aimed at the pivot would
        // pass below it and miss. The marker has nothing to hit.
        if (std::string(target) == "tag:key") {
            RayHit h;
            ASSERT_TRUE(r.world.service<Physics>()->raycast(ray, 10, h));
            EXPECT_EQ(h.object->name(), "Key");
        }
    }
}

// One second is 60 frames, so the step after the move runs in frame 61, with the player 60 × 3.5 /
// 60 = 3.5 m along. Half a second to the left gives -1.75 m. The 10 idle frames prove the input
// was released: one extra frame of walking would add 0.058 m, far over the 0.002 tolerance.
TEST(PlayerSteps, MoveHoldsTheInputForItsSecondsAndTheStepWaits) {
    ScriptedRun r(R"([ {"move": [0, 1], "seconds": 1},
        {"expect": "time.frame", "equals": 61},
        {"expect": "tag:Player.position", "equals": [0, 0.9, 3.5], "within": 0.002},
        {"move": [-1, 0], "seconds": 0.5},
        {"frames": 10},
        {"expect": "tag:Player.position", "equals": [-1.75, 0.9, 3.5], "within": 0.002} ])");
    EXPECT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
}

// Looking up is a negative turn about x, read back in 0 to 360: pitch 30 shows as 330. The second
// look adds to the first: yaw 90 - 45 = 45, and pitch 30 + 100 = 130 is clamped to 85, shown as
// 275. The body carries the yaw alone.
TEST(PlayerSteps, LookTurnsByDegreesWithPitchClamped) {
    ScriptedRun r(R"([ {"look": [90, 30]},
        {"expect": "path:Eyes.rotation", "equals": [330, 90, 0], "within": 0.01},
        {"look": [-45, 100]},
        {"expect": "path:Eyes.rotation", "equals": [275, 45, 0], "within": 0.01},
        {"expect": "path:Player.rotation", "equals": [0, 45, 0], "within": 0.01} ])");
    EXPECT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
}

TEST(PlayerSteps, BadTargetsAndAMissingPlayerAreScriptErrors) {
    // The floor is tagged "key" so that the aim case finds its target and fails for want of a
    // player, not for want of a target.
    const char* noPlayer = R"({ "objects": [ { "name": "Floor", "tag": "key" } ] })";
    // These scripts are well formed; what is wrong shows only against the loaded scene, so each
    // case brings its own.
    struct Case {
        std::string script;
        const char* scene;
        std::string message;
    } cases[] = {
        {R"([ {"teleport": "tag:Ghost", "to": [0, 0, 0]} ])", kRoom,
         "test.json:1: teleport tag:Ghost: \"tag:Ghost\" names no object in the loaded scenes"},
        {R"([ {"aim": "tag:lamp"} ])", kRoom,
         "test.json:1: aim tag:lamp: \"tag:lamp\" names 2 objects (Lamp1, Lamp2); name one by its path"},
        {R"([ {"aim": "tag:key"} ])", noPlayer,
         "test.json:1: aim tag:key: no FirstPersonController in the loaded scenes: this step drives the player"},
        {R"([ {"move": [0, 1], "seconds": 1} ])", noPlayer,
         "test.json:1: move [0,1]: no FirstPersonController in the loaded scenes: this step drives the player"},
        {R"([ {"look": [10, 0]} ])", noPlayer,
         "test.json:1: look [10,0]: no FirstPersonController in the loaded scenes: this step drives the player"},
    };
    for (const Case& c : cases) {
        ScriptedRun r(c.script, c.scene);
        EXPECT_EQ(r.result.status, RunStatus::ScriptError) << c.script;
        EXPECT_EQ(r.result.message, c.message);
    }
}

TEST(PlayerSteps, MalformedStepsFailBeforeTheRun) {
    // The scene is the default room, which has a player, so the step's own text is the only thing
    // that can be refused. The messages echo the value as parsed, so 1e308 comes back as 1e+308.
    struct Case {
        std::string script;
        std::string message;
    } cases[] = {
        {R"([ {"teleport": "Player", "to": [0, 0, 0]} ])", "test.json:1: teleport takes \"tag:NAME\" or \"path:A/B\"; got \"Player\""},
        {R"([ {"teleport": "tag:Player"} ])", "test.json:1: teleport needs \"to\": [x, y, z] in metres"},
        {R"([ {"teleport": "tag:Player", "to": [1, 2]} ])", "test.json:1: teleport \"to\" is [x, y, z], three finite numbers in metres; got [1,2]"},
        // finite as doubles, inf once they are floats: refused before the body is touched
        {R"([ {"teleport": "tag:Player", "to": [1e308, 0, 0]} ])", "test.json:1: teleport \"to\" is [x, y, z], three finite numbers in metres; got [1e+308,0,0]"},
        {R"([ {"look": [1e308, 0]} ])", "test.json:1: look takes [yaw, pitch], finite degrees (yaw toward +x from +z, pitch up); got [1e+308,0]"},
        {R"([ {"move": [0, 2], "seconds": 1} ])", "test.json:1: move takes [x, y], each -1 to 1 (x right, y forward); got [0,2]"},
        {R"([ {"move": [0, 1]} ])", "test.json:1: move needs \"seconds\": how long the input is held"},
        {R"([ {"move": [0, 1], "seconds": -1} ])", "test.json:1: move \"seconds\" is a number >= 0; got -1"},
        {R"([ {"look": 30} ])", "test.json:1: look takes [yaw, pitch], finite degrees (yaw toward +x from +z, pitch up); got 30"},
        {R"([ {"aim": 3} ])", "test.json:1: aim takes \"tag:NAME\" or \"path:A/B\"; got 3"},
        {R"([ {"look": [0, 0], "to": [1, 1, 1]} ])", "test.json:1: unknown key \"to\" in a look step (it takes none)"},
    };
    for (const Case& c : cases) {
        ScriptedRun r(c.script);
        EXPECT_EQ(r.result.status, RunStatus::ScriptError) << c.script;
        EXPECT_EQ(r.result.message, c.message);
        // Tells a refusal up front from a step that fails once the world is running.
        EXPECT_EQ(r.result.frames, 0u) << "nothing ran";
    }
}

// Aiming at the zone turns the player toward +x, so moving forward for 2.5 s covers 8.75 m and
// ends inside the zone, whose near face is at x = 7. The teleport moves the key, not the player:
// that step takes any object.
TEST(PlayerSteps, TheSameScriptGivesTheSameTraceEveryRun) {
    const std::string script = R"([ {"watch": ["tag:Player.position", "path:Eyes.rotation"]},
        {"aim": "path:Zone"}, {"move": [0, 1], "seconds": 2.5}, {"look": [-30, -10]},
        {"move": [0.5, 1], "seconds": 1}, {"teleport": "path:Key", "to": [0, 0.5, 0]}, {"frames": 5} ])";
    // Both runs share one process and the first world is still alive during the second, so global
    // state carried from one run to the next would show as a difference.
    ScriptedRun first(script), second(script);
    ASSERT_EQ(first.result.status, RunStatus::Ok) << first.result.message;
    // Without this, two traces that both lacked the walk would still compare equal and pass.
    EXPECT_NE(first.trace.lines().find("Player trigger enter Zone"), std::string::npos) << "the walk reached the zone";
    EXPECT_EQ(first.trace.lines(), second.trace.lines());
}

}  // namespace
}  // namespace ph::test
