// Animation on game time: nothing advances at time scale 0, an event that freezes the
// game stops the rest of the motion step (later clips and controllers, tweens,
// effects), and a script gives the same trace in every run.
#include <gtest/gtest.h>

#include "platform/core/particles.h"
#include "platform/core/tween.h"
#include "tests/platform/anim/anim_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// The shared clips and controllers, added to a copy of the door files. The clown's curve gives a
// speed equal to the seconds elapsed, up to 10, so a single extra frame shows as 1/60. Freeze has
// no tracks and exists for its event at 0.05 s, which is frame 3 when it starts before frame 1.
const Files kFiles = [] {
    Files f = doorFiles();
    f.push_back({"assets/anim/Walk.clip.json", R"({ "loop": true,
        "tracks": [ { "object": "Legs", "property": "rotation",
                      "keys": [ { "time": 0, "value": [-20, 0, 0] }, { "time": 1, "value": [20, 0, 0] } ] } ],
        "events": [ { "time": 0.5, "operation": "Step" } ] })"});
    f.push_back({"assets/anim/Freeze.clip.json", R"({ "length": 1, "events": [ { "time": 0.05, "operation": "Pause" } ] })"});
    f.push_back({"assets/anim/Clown.controller.json", R"({
        "parameters": [ { "name": "speed", "type": "float" } ],
        "states": [ { "name": "Walk", "curves": [ { "parameter": "speed",
                      "keys": [ { "at": 0, "value": 0 }, { "at": 10, "value": 10 } ] } ] } ] })"});
    return f;
}();

// The path runs at 1 m/s along z, so z in metres equals the seconds played, up to 5. The name and
// clip are pasted into the JSON as they are and must not hold quotes or backslashes.
std::string walker(const std::string& name, const std::string& clip = "anim/Walk") {
    return R"({ "name": ")" + name + R"(", "components": [
        { "type": "ClipPlayer", "clips": [
            { "name": "Walking", "clip": ")" + clip + R"(", "path": { "points": [[0, 0, 5]], "speed": 1 } } ] },
        { "type": "AnimRecorder" } ],
      "children": [ { "name": "Legs" } ] })";
}

// Unlike the door in the controller tests, this PrankDoor is enabled from the load, so it is
// already swinging when a test starts its clip.
const std::string kScene = sceneOf(
    doorObject(R"({ "type": "AnimationController", "controller": "anim/PrankDoor" })", "PrankDoor") + ", " +
    doorObject(R"({ "type": "AnimationController", "controller": "anim/EscapeDoor" })", "EscapeDoor") + ", " +
    walker("Teacher") + ", " +
    R"({ "name": "Clown", "components": [ { "type": "AnimationController", "controller": "anim/Clown" } ] })");

TEST(AnimTime, NothingAdvancesAtTimeScaleZero) {
    AnimScene s({{"House", kScene}}, kFiles);
    s.load();
    auto& teacher = s.get<ClipPlayer>("Teacher");
    auto& escape = s.get<AnimationController>("EscapeDoor");
    auto& clown = s.get<AnimationController>("Clown");
    teacher.Play("Walking");
    // Twenty frames leave everything in mid-motion: the door is at 30 of its 90 degrees and the
    // walk at 0.33 s, short of its event at 0.5. Had something already finished, standing still
    // would prove nothing.
    s.frames(20);

    struct Snapshot {
        float doorYaw, legs, speed;
        Vec3 teacherAt;
        double clipTime;
        size_t logs;
        // Compares the floats exactly, without a tolerance: at time scale 0 the values must be the
        // same, not merely close. The log count stands in for the events, since one that fired
        // would add a line.
        bool operator==(const Snapshot&) const = default;
    };
    auto snapshot = [&] {
        return Snapshot{yawOf(s.obj("PrankDoor/Hinge").localRotation()), s.obj("Teacher/Legs").localRotation().x,
                        clown.getFloat("speed"), s.obj("Teacher").position(), teacher.time(), s.logs().size()};
    };
    const Snapshot before = snapshot();
    s.world.setTimeScale(0);
    // The bool is accepted while time stands, but no transition looks at it until a motion step
    // advances: the door opens in the first frame after the scale is back at 1.
    escape.setBool("Open", true);
    s.frames(60);  // the walk's event at 0.5 s would have come, the door would have swung on
    EXPECT_EQ(snapshot(), before) << "no key, path, curve or event moved";
    EXPECT_EQ(escape.stateName(), "Closed") << "no transition is taken";
    EXPECT_FALSE(escape.isInTransition(0));

    s.world.setTimeScale(1);
    s.frames(1);
    EXPECT_NE(snapshot().teacherAt, before.teacherAt);
    EXPECT_EQ(escape.stateName(), "Open");
    // The step is the float 1/60 widened to double, about 1e-9 away from the double 1.0 / 60.
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so writing 1.0 / 60 here would
    // fail.
    EXPECT_DOUBLE_EQ(teacher.time(), before.clipTime + double(1.0f / 60)) << "it goes on from where it stood";
}

// Both walkers start together and differ only in creation order and clip. Within a player's step
// the path moves before the event fires, so First is at 3/60 in the frame that freezes it and
// Second still at 2/60.
TEST(AnimTime, AnEventThatFreezesTheGameStopsTheRestOfTheStep) {
    AnimScene s({{"House", sceneOf(walker("First", "anim/Freeze") + ", " + walker("Second"))}}, kFiles);
    s.load();
    s.get<ClipPlayer>("First").Play("Walking");
    s.get<ClipPlayer>("Second").Play("Walking");
    s.frames(3);  // First's event at 0.05 s comes in frame 3 and sets the scale to 0
    EXPECT_EQ(s.logs(), (std::vector<std::string>{"First Pause@3"}));
    EXPECT_NEAR(s.obj("First").position().z, 3.0f / 60, 1e-6) << "First's own step had moved it already";
    EXPECT_NEAR(s.obj("Second").position().z, 2.0f / 60, 1e-6) << "Second, later in creation order, waits";
}

// A controller's event pauses the game in frame 3: the later controller, the tween and
// the particles (services later in the motion step) move no further in that frame.
TEST(AnimTime, AControllersEventThatPausesStopsTheLaterControllersTweensAndEffects) {
    // The same Freeze clip is played here by a controller's state. Pauser must stay first in the
    // scene, because only controllers created after it are held back in the frame of its event.
    Files files = kFiles;
    files.push_back({"assets/anim/Freezer.controller.json", R"({ "states": [ { "name": "Go", "clip": "anim/Freeze" } ] })"});
    AnimScene s({{"House", sceneOf(R"({ "name": "Pauser", "components": [
                      { "type": "AnimationController", "controller": "anim/Freezer" }, { "type": "AnimRecorder" } ] },
                    { "name": "Clown", "components": [ { "type": "AnimationController", "controller": "anim/Clown" } ] },
                    { "name": "Box" },
                    { "name": "Fire", "components": [ { "type": "Particles", "preset": "Fire" } ] })")}},
                files);
    s.load();
    tweenLocalPosition(s.obj("Box"), {1, 0, 0}, 1, Ease::Linear);
    auto& clown = s.get<AnimationController>("Clown");
    auto& fire = s.get<Particles>("Fire");
    s.frames(2);
    const float speed = clown.getFloat("speed");
    // A copy, since the next frame may change the particles in place. The two assertions below
    // keep the later comparisons from passing on a fire or a curve that never started.
    const std::vector<Particle> sparks(fire.particles().begin(), fire.particles().end());
    ASSERT_GT(speed, 0.0f);
    ASSERT_FALSE(sparks.empty());

    s.frames(1);
    EXPECT_EQ(s.logs(), (std::vector<std::string>{"Pauser Pause@3"}));
    EXPECT_EQ(clown.getFloat("speed"), speed) << "the controller after the pausing one";
    EXPECT_NEAR(s.obj("Box").localPosition().x, 2.0f / 60, 1e-6) << "two frames of a 1 s tween, not three";
    // Must stop the test on a mismatch, as the loop below indexes the live particles by the size
    // of the copy.
    ASSERT_EQ(fire.particles().size(), sparks.size()) << "none born";
    for (size_t i = 0; i < sparks.size(); ++i) {
        EXPECT_EQ(fire.particles()[i].position, sparks[i].position) << i;
        EXPECT_EQ(fire.particles()[i].age, sparks[i].age) << i;
    }
}

TEST(AnimTime, TheSameScriptGivesTheSameTraceInEveryRun) {
    const char* script = R"([
        {"watch": ["AnimationController@EscapeDoor.state", "ClipPlayer@Teacher.playing", "path:Teacher.position",
                   "path:PrankDoor/Hinge.rotation"]},
        {"call": "ClipPlayer@Teacher.Play", "args": ["Walking"]},
        {"frames": 7},
        {"call": "AnimationController@EscapeDoor.setBool", "args": ["Open", true]},
        {"frames": 40},
        {"set": "time.scale", "value": 0},
        {"frames": 5},
        {"set": "time.scale", "value": 1},
        {"call": "AnimationController@EscapeDoor.setBool", "args": ["Open", false]},
        {"frames": 40} ])";
    // The first run's trace is the reference for the other two, so nothing here needs updating
    // when the trace's format changes. Each run builds its own scene, and nothing carries over
    // from the one before.
    std::string first;
    for (int run = 0; run < 3; ++run) {
        AnimScene s({{"House", kScene}}, kFiles);
        HeadlessResult r = s.run(script);
        ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
        // Guards against traces that agree only because they recorded nothing: both the
        // controller's states and the clips must appear.
        ASSERT_FALSE(traceEvents(s.trace, "state").empty());
        ASSERT_FALSE(traceEvents(s.trace, "clip").empty());
        if (run == 0) first = s.trace.lines();
        else EXPECT_EQ(s.trace.lines(), first) << "run " << run;
    }
}

}  // namespace
