// The clip player: named clips switched at once, clips that end or loop, events on
// their frames, and paths through the world.
#include <gtest/gtest.h>

#include "tests/platform/anim/anim_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// The teacher's clips. Walking swings the legs and loops; Sit lowers the body in
// 0.5 s, once; Steps calls the recorder at 0, 0.05 and 0.1 s; Bob moves the teacher
// itself 1 m along x every 0.5 s, looping, and steps at 0.1 s of each loop.
const Files kTeacherClips = {
    {"assets/anim/Walk.clip.json", R"({ "loop": true,
        "tracks": [ { "object": "Legs", "property": "rotation",
                      "keys": [ { "time": 0, "value": [-20, 0, 0] }, { "time": 0.5, "value": [20, 0, 0] },
                                { "time": 1, "value": [-20, 0, 0] } ] } ] })"},
    {"assets/anim/Sit.clip.json", R"({
        "tracks": [ { "object": "Body", "property": "position",
                      "keys": [ { "time": 0, "value": [0, 1, 0] }, { "time": 0.5, "value": [0, 0.5, 0] } ] } ] })"},
    {"assets/anim/Steps.clip.json", R"({ "length": 0.2,
        "events": [ { "time": 0.1, "operation": "jump" }, { "time": 0, "operation": "Step" },
                    { "time": 0.05, "operation": "Step" } ] })"},
    {"assets/anim/Bob.clip.json", R"({ "loop": true,
        "tracks": [ { "property": "position",
                      "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [1, 0, 0] } ] } ],
        "events": [ { "time": 0.1, "operation": "Step" } ] })"},
};

// `path` is pasted into the scene as raw JSON, so a test can change the walk and keep the rest.
// The clips' tracks find `Legs` and `Body` by name, and `Body` starts at y = 1, the first key of
// Sit. The default walk starts 2 m from its first point and has a 2 m second leg, which makes 60
// frames each at 2 m/s.
std::string teacher(const std::string& path = R"({ "points": [[0, 0, 2], [2, 0, 2]], "speed": 2 })") {
    return R"({ "name": "Teacher", "components": [
        { "type": "ClipPlayer", "clips": [
            { "name": "Walking", "clip": "anim/Walk", "path": )" + path + R"( },
            { "name": "Sit", "clip": "anim/Sit" },
            { "name": "Steps", "clip": "anim/Steps" },
            { "name": "Bob", "clip": "anim/Bob" } ] },
        { "type": "AnimRecorder" } ],
      "children": [ { "name": "Legs" }, { "name": "Body", "position": [0, 1, 0] } ] })";
}

// Positions add up over many frames, so they are rounded to 0.0001 m before an exact comparison:
// 0.99996 becomes 1. Adding 0.0f turns a rounded -0 into +0, which keeps the minus sign out of
// failure messages.
Vec3 rounded(Vec3 v) {
    auto r = [](float f) { return std::round(f * 1e4f) / 1e4f + 0.0f; };
    return {r(v.x), r(v.y), r(v.z)};
}

// The clip file lists its events out of order (0.1, 0, 0.05 s), while the log must follow their
// times. The 20 frames run well past the clip's 0.2 s, or 12 frames, so an event called twice
// would show up as an extra line.
TEST(ClipPlayer, EventsCallTheirOperationOnTheFrameTheirTimeIsReached) {
    AnimScene s({{"House", sceneOf(teacher())}}, kTeacherClips);
    ASSERT_TRUE(s.openErrors.empty()) << joinedLines(s.openErrors);
    HeadlessResult r = s.run(R"([
        {"frames": 1},
        {"call": "ClipPlayer@Teacher.Play", "args": ["Steps"]},
        {"frames": 20} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    // Begun in frame 2: 0 s is reached at its first advance (frame 3), 0.05 s three
    // frames after the start, 0.1 s six, as delayed calls of those lengths would be.
    // `jump` is registered for events only: the event calls it all the same.
    EXPECT_EQ(s.logs(), (std::vector<std::string>{"Teacher Step@3", "Teacher Step@5", "Teacher jump@8"}));
}

// The script asks for a frame before the bad call, so a count of 0 frames shows that the whole
// script was checked before it began to run.
TEST(ClipPlayer, AScriptCannotCallAnOperationRegisteredForEventsOnly) {
    AnimScene s({{"House", sceneOf(teacher())}}, kTeacherClips);
    HeadlessResult r = s.run(R"([ {"frames": 1}, {"call": "AnimRecorder.jump"} ])");
    EXPECT_EQ(r.status, RunStatus::ScriptError);
    EXPECT_EQ(r.frames, 0u) << "refused when the script is read";
    EXPECT_NE(r.message.find("anim.json:1: call: AnimRecorder.jump is called by clip events only; scripts and buttons "
                             "cannot call it"),
              std::string::npos)
        << r.message;
    // A misspelt name makes the message list the operations on offer. `jump` is the nearest match,
    // yet it must not appear there.
    HeadlessResult listed = s.run(R"([ {"call": "AnimRecorder.jmp"} ])");
    EXPECT_NE(listed.message.find("(operations: Step, Stop, Take, Pause)"), std::string::npos)
        << "the list of what can be called leaves it out: " << listed.message;
}

// Bob lasts 0.5 s, or 30 frames. Frame 29 is just short of the end at 29/30 m, and frame 30 is
// back at 0 rather than at the last key's 1 m. The event at 0.1 s is due 6 frames into each loop:
// 6, 36 and 66.
TEST(ClipPlayer, ALoopingClipWrapsAndCallsItsEventsOnEveryLoop) {
    AnimScene s({{"House", sceneOf(teacher())}}, kTeacherClips);
    s.load();
    auto& p = s.get<ClipPlayer>("Teacher");
    p.Play("Bob");  // before frame 1: it first advances in frame 1
    struct Row {
        int frame;
        float x;  // m
    } rows[] = {{15, 0.5f}, {29, 29.0f / 30}, {30, 0}, {45, 0.5f}, {75, 0.5f}};
    // `at` counts the frames already run: the rows give totals from the start, while `frames`
    // takes the number still to go.
    int at = 0;
    for (const Row& r : rows) {
        s.frames(r.frame - at);
        at = r.frame;
        EXPECT_NEAR(s.obj("Teacher").position().x, r.x, 1e-4) << "frame " << r.frame;
    }
    EXPECT_TRUE(p.playing()) << "a looping clip never ends";
    EXPECT_EQ(s.logs(), (std::vector<std::string>{"Teacher Step@6", "Teacher Step@36", "Teacher Step@66"}));
}

// Sit lowers the body from 1 to 0.5 m in 30 frames, so 0.75 is its height after 15 of them. The
// last check has no tolerance: long after the end the body must hold the last key exactly.
TEST(ClipPlayer, AClipThatDoesNotLoopHoldsItsLastKeyAndStopsPlaying) {
    AnimScene s({{"House", sceneOf(teacher())}}, kTeacherClips);
    HeadlessResult r = s.run(R"([
        {"watch": ["ClipPlayer@Teacher.playing", "ClipPlayer@Teacher.clip"]},
        {"call": "ClipPlayer@Teacher.Play", "args": ["Sit"]},
        {"expect": "path:Teacher/Body.local", "equals": [0, 1, 0]},
        {"frames": 16},
        {"expect": "path:Teacher/Body.local", "equals": [0, 0.75, 0], "within": 0.0001},
        {"frames": 30},
        {"expect": "path:Teacher/Body.local", "equals": [0, 0.5, 0]} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    // Frame 1 appears twice because the watch records the value before the call and again once the
    // call has changed it.
    EXPECT_EQ(s.watched("ClipPlayer@Teacher.playing"), (std::vector<std::string>{"false@1", "true@1", "false@31"}))
        << "0.5 s after the start in frame 1";
    EXPECT_EQ(s.watched("ClipPlayer@Teacher.clip"), (std::vector<std::string>{"null@1", "\"Sit\"@1"}))
        << "an ended clip is still the current one";
}

TEST(ClipPlayer, PlayingTheCurrentClipDoesNotRewindItAndAnUnknownNameLogsOneLine) {
    AnimScene s({{"House", sceneOf(teacher())}}, kTeacherClips);
    s.load();
    auto& p = s.get<ClipPlayer>("Teacher");
    p.Play("Sit");
    s.frames(15);
    p.Play("Sit");
    // The frame step is a float, so the expected time is built from the same float widened to
    // double. `15 * (1.0 / 60)` would differ by more than this comparison allows.
    EXPECT_DOUBLE_EQ(p.time(), 15 * double(1.0f / 60));
    p.Play("Sitt");
    EXPECT_EQ(p.currentClip(), "Sit");
    EXPECT_EQ(s.logs(), (std::vector<std::string>{
                            "Teacher (ClipPlayer) Play: no clip \"Sitt\" (did you mean \"Sit\"?) (clips: Walking, Sit, "
                            "Steps, Bob); nothing changes@15"}));
    // Frame 30 is the end of the 0.5 s counted from the first `Play`. Had the second call rewound
    // the clip, it would be only halfway and still playing.
    s.frames(15);
    EXPECT_FALSE(p.playing());
    p.Play("Sit");  // ended: plays again from its start
    EXPECT_TRUE(p.playing());
    // No frame is run in between: `Play` itself puts the body back on the clip's first key, up
    // from the 0.5 m where it had ended.
    EXPECT_EQ(s.obj("Teacher/Body").localPosition(), (Vec3{0, 1, 0}));
}

// At 2 m/s the object covers 1 m in 30 frames. It reaches the first point in frame 60, still
// facing +z, and turns to +x on the second leg: frame 75 is 15 frames on, so x = 0.5. It arrives
// in frame 120 and stands there in 150. Row 0 runs no frame and shows that `Play` alone doesn't
// move it.
TEST(ClipPlayer, APathWalksFromWhereTheObjectStandsFacingItsWayAndAnotherClipStopsItWhereItIs) {
    AnimScene s({{"House", sceneOf(teacher())}}, kTeacherClips);
    s.load();
    auto& p = s.get<ClipPlayer>("Teacher");
    Object& t = s.obj("Teacher");
    p.Play("Walking");
    struct Row {
        int frame;
        Vec3 at;   // m, world
        float yaw; // degrees: 0 faces +z, 90 faces +x
    } rows[] = {{0, {0, 0, 0}, 0},      {30, {0, 0, 1}, 0},   {60, {0, 0, 2}, 0},
                {75, {0.5f, 0, 2}, 90}, {120, {2, 0, 2}, 90}, {150, {2, 0, 2}, 90}};
    int at = 0;
    for (const Row& r : rows) {
        s.frames(r.frame - at);
        at = r.frame;
        EXPECT_EQ(rounded(t.position()), r.at) << "frame " << r.frame;
        EXPECT_NEAR(yawOf(t.rotation()), r.yaw, 1e-3) << "frame " << r.frame;
    }
    EXPECT_FALSE(p.walking()) << "a path that does not loop ends at its last point";
    EXPECT_TRUE(p.playing()) << "while its looping clip goes on";

    // Walking is still the current clip and still playing, so playing it again would do nothing.
    // Going through Sit makes it a new start, and the path begins again with its first point.
    p.Play("Sit");
    p.Play("Walking");  // the path again, from where it stands: back towards its first point
    s.frames(30);
    EXPECT_EQ(rounded(t.position()), (Vec3{1, 0, 2}));
    // Facing -x is read back as 270 degrees, not as -90.
    EXPECT_NEAR(yawOf(t.rotation()), 270, 1e-3);
    p.Play("Sit");
    const Vec3 stopped = t.position();
    s.frames(30);
    // Compared without rounding, since nothing may move the object here: Sit has a track for the
    // body alone.
    EXPECT_EQ(t.position(), stopped) << "Sit stops the path where it is";
    EXPECT_FALSE(p.walking());
}

// The rotation is compared exactly, so the path may not write it at all, not even the same angle
// worked out anew. The 90 frames make 3 m: 2 m to the first point and 1 m along the second leg, so
// both directions of travel are covered.
TEST(ClipPlayer, APathThatDoesNotTurnKeepsTheObjectsRotation) {
    AnimScene s({{"House", sceneOf(teacher(R"({ "points": [[0, 0, 2], [2, 0, 2]], "speed": 2, "turn": false })"))}},
                kTeacherClips);
    s.load();
    Object& t = s.obj("Teacher");
    const Quat turned = Quat::euler({0, 200, 0});  // set by game code: she walks backwards
    t.setRotation(turned);
    s.get<ClipPlayer>("Teacher").Play("Walking");
    for (int frame : {30, 60, 90}) {
        s.frames(30);
        EXPECT_EQ(t.rotation(), turned) << "frame " << frame;
    }
    EXPECT_EQ(rounded(t.position()), (Vec3{1, 0, 2})) << "it walked the path all the same";
}

// Switches its object off when a clip event calls Step, before the recorder after it.
class AnimSwitchOff : public Component {
public:
    // Has the same name as the recorder's operation, so one event is meant for both components.
    // The log line comes first and proves that this one was reached.
    void Step() {
        world().log(object().name() + " off");
        object().setActive(false);
    }
};
// The registration lets the scene text name this type and lets the clip event find `Step`.
PH_COMPONENT(AnimSwitchOff, PH_OP(Step));

// The order of the components matters: the one that switches off stands before the recorder.
// `Play` comes before frame 1, so the event at 0 s falls in frame 1 and the next would be due in
// frame 3. A single line after 20 frames shows that the recorder was passed over and that the
// later events weren't called on the inactive object either.
TEST(ClipPlayer, AnEventStopsCallingComponentsOnceAnEarlierOneSwitchedTheObjectOff) {
    AnimScene s({{"House", sceneOf(R"({ "name": "Teacher", "components": [
        { "type": "ClipPlayer", "clips": [ { "name": "Steps", "clip": "anim/Steps" } ] },
        { "type": "AnimSwitchOff" }, { "type": "AnimRecorder" } ] })")}},
                kTeacherClips);
    s.load();
    s.get<ClipPlayer>("Teacher").Play("Steps");
    s.frames(20);
    EXPECT_EQ(s.logs(), (std::vector<std::string>{"Teacher off@1"})) << "the recorder after it is not called";
}

// At 1 m/s each stretch takes 60 frames: to the first point by 60, to the last by 120, back to the
// first by 180 and to the last again by 240. Frame 150 is halfway back, so the object walks the
// return and doesn't jump. The spot where it first stood, the origin, isn't part of the loop.
TEST(ClipPlayer, ALoopingPathGoesBackToItsFirstPointAfterTheLast) {
    AnimScene s({{"House", sceneOf(teacher(R"({ "points": [[0, 0, 1], [1, 0, 1]], "speed": 1, "loop": true })"))}},
                kTeacherClips);
    s.load();
    s.get<ClipPlayer>("Teacher").Play("Walking");
    Object& t = s.obj("Teacher");
    struct Row {
        int frame;
        Vec3 at;
    } rows[] = {{60, {0, 0, 1}}, {120, {1, 0, 1}}, {150, {0.5f, 0, 1}}, {180, {0, 0, 1}}, {240, {1, 0, 1}}};
    int at = 0;
    for (const Row& r : rows) {
        s.frames(r.frame - at);
        at = r.frame;
        EXPECT_EQ(rounded(t.position()), r.at) << "frame " << r.frame;
    }
    EXPECT_TRUE(s.get<ClipPlayer>("Teacher").walking());
}

}  // namespace
