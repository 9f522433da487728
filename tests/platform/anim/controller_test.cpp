// The animation controller: doors on their hinges, transitions on a bool and on a
// trigger, re-enabling, float curves given back to the game, undeclared parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/anim/anim_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// Disabled in the scene so that a test chooses when the swing begins: setEnabled(true) enters the
// state, not the load. kEscapeDoor leaves "enabled" out and is in its default state from frame 1.
constexpr const char* kPrankDoor = R"({ "type": "AnimationController", "enabled": false, "controller": "anim/PrankDoor" })";
constexpr const char* kEscapeDoor = R"({ "type": "AnimationController", "controller": "anim/EscapeDoor" })";

Vec3 near3(Vec3 v) {  // to 1e-4 m, so a table can say [1, 0, -0.5]
    // Both sides of a comparison can be rounded here and then compared exactly: 1.00004 becomes
    // 10000 / 10000 = 1. Adding 0.0f turns a rounded -0 into +0, so -0.00001 comes out as a plain
    // 0. Two close values on either side of a rounding step still differ: 0.00004 gives 0, 0.00006
    // gives 0.0001.
    auto r = [](float f) { return std::round(f * 1e4f) / 1e4f + 0.0f; };
    return {r(v.x), r(v.y), r(v.z)};
}

// The swing takes 60 frames for 90 degrees, 1.5 degrees a frame, so 15 frames give 22.5. The last
// row lies 120 frames past the end and shows that the final pose is held.
TEST(AnimationController, ThePrankDoorSwingsNinetyDegreesAboutItsHingeOnceAndHoldsThere) {
    AnimScene s({{"House", sceneOf(doorObject(kPrankDoor))}}, doorFiles());
    ASSERT_TRUE(s.openErrors.empty()) << joinedLines(s.openErrors);
    s.load();
    s.frames(1);
    Object& hinge = s.obj("Door/Hinge");
    Object& panel = s.obj("Door/Hinge/Panel");
    s.get<AnimationController>("Door").setEnabled(true);  // between frames 1 and 2: it first advances in frame 2
    EXPECT_EQ(s.get<AnimationController>("Door").stateName(), "Swing");
    struct Row {
        int frames;  // after enabling
        float yaw;   // degrees
        Vec3 panel;  // m, world
    };
    // The panel's position is 0.5 m from the hinge at x = 1, and a positive yaw turns +x towards
    // -z, so at angle a it is (1 + 0.5 cos a, 0, -0.5 sin a). The long constants are 22.5 and 45
    // degrees in radians.
    const Row rows[] = {{0, 0, {1.5f, 0, 0}},
                        {15, 22.5f, {1 + 0.5f * std::cos(0.3926991f), 0, -0.5f * std::sin(0.3926991f)}},
                        {30, 45, {1 + 0.5f * std::cos(0.7853982f), 0, -0.5f * std::sin(0.7853982f)}},
                        {60, 90, {1, 0, -0.5f}},
                        {180, 90, {1, 0, -0.5f}}};
    int done = 0;
    for (const Row& r : rows) {
        // Rows count from the enabling, so only the difference is run: 0, 15, 15, 30, then 120
        // frames. The rows must stay in ascending order for this. The first one runs no frame and
        // checks the pose right after setEnabled.
        s.frames(r.frames - done);
        done = r.frames;
        EXPECT_NEAR(yawOf(hinge.localRotation()), r.yaw, 1e-3) << "after " << r.frames << " frames";
        EXPECT_EQ(near3(panel.position()), near3(r.panel)) << "after " << r.frames << " frames";
        EXPECT_EQ(near3(hinge.position()), (Vec3{1, 0, 0})) << "the hinge turns in place";
    }
}

TEST(AnimationController, EnablingItAgainReplaysTheDefaultStateFromItsStartAndEnablingAnEnabledOneChangesNothing) {
    AnimScene s({{"House", sceneOf(doorObject(kPrankDoor))}}, doorFiles());
    s.load();
    auto& door = s.get<AnimationController>("Door");
    Object& hinge = s.obj("Door/Hinge");
    door.setEnabled(true);
    s.frames(30);
    ASSERT_NEAR(yawOf(hinge.localRotation()), 45, 1e-3);

    door.setEnabled(false);
    EXPECT_EQ(door.stateName(), "") << "disabling clears its state";
    s.frames(10);
    EXPECT_NEAR(yawOf(hinge.localRotation()), 45, 1e-3) << "a disabled controller poses nothing";

    door.setEnabled(true);
    // No frame runs between the enabling and this check, so setEnabled itself has to pose the
    // hinge; waiting for the next motion step would still show 45 degrees here.
    EXPECT_NEAR(yawOf(hinge.localRotation()), 0, 1e-3) << "the default state from its beginning, at once";
    EXPECT_EQ(door.stateTime(), 0);
    s.frames(15);
    // The 15 frames before this call and the 15 after it must add up to 30, which is 45 degrees.
    // Had the call restarted the swing, only the last 15 would count and the hinge would stand at
    // 22.5.
    door.setEnabled(true);  // already enabled
    s.frames(15);
    EXPECT_NEAR(yawOf(hinge.localRotation()), 45, 1e-3) << "the second enable did not restart the swing";
}

TEST(AnimationController, ABoolMovesTheEscapeDoorInBlendsThatReportInTransitionWhileTheyLast) {
    AnimScene s({{"House", sceneOf(doorObject(kEscapeDoor))}}, doorFiles());
    // The script starts in frame 1's input and each "frames" moves on to a later frame's input:
    // the calls fall in frames 2 and 32, the rotation checks in frames 10, 32 and 62.
    HeadlessResult r = s.run(R"([
        {"watch": ["AnimationController@Door.state", "AnimationController@Door.inTransition"]},
        {"frames": 1},
        {"call": "AnimationController@Door.setBool", "args": ["Open", true]},
        {"frames": 8},
        {"expect": "path:Door/Hinge.rotation", "equals": [0, 42, 0], "within": 0.01},
        {"frames": 22},
        {"expect": "path:Door/Hinge.rotation", "equals": [0, 90, 0], "within": 0.0001},
        {"call": "AnimationController@Door.setBool", "args": ["Open", false]},
        {"frames": 30},
        {"expect": "path:Door/Hinge.rotation", "equals": [0, 0, 0], "within": 0.0001} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    // Set in frame 2's input, taken in its motion step: 15 frames of 1/60 s, frames 3 to 17
    // (at frame 10's input, 7 of them: 7/15 of 90 degrees).
    EXPECT_EQ(s.watched("AnimationController@Door.state"),
              (std::vector<std::string>{"\"Closed\"@1", "\"Open\"@2", "\"Closed\"@32"}));
    // The state takes the target's name when a blend begins, while inTransition stays true until
    // the blend's last frame: 2 to 17 and 32 to 47, 15 frames each.
    EXPECT_EQ(s.watched("AnimationController@Door.inTransition"),
              (std::vector<std::string>{"false@1", "true@2", "false@17", "true@32", "false@47"}));
}

// The script never sets "Open" a second time, so the second opening can only come from the value
// kept while the controller was disabled.
TEST(AnimationController, ReEnablingKeepsTheParametersSoTheDoorOpensAgainFromItsDefaultState) {
    AnimScene s({{"House", sceneOf(doorObject(kEscapeDoor))}}, doorFiles());
    HeadlessResult r = s.run(R"([
        {"watch": ["AnimationController@Door.state", "AnimationController@Door.inTransition"]},
        {"call": "AnimationController@Door.setBool", "args": ["Open", true]},
        {"frames": 30},
        {"set": "AnimationController@Door.enabled", "value": false},
        {"frames": 1},
        {"set": "AnimationController@Door.enabled", "value": true},
        {"expect": "path:Door/Hinge.rotation", "equals": [0, 0, 0], "within": 0.0001},
        {"frames": 5},
        {"set": "AnimationController@Door.enabled", "value": true},
        {"frames": 30} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    // Enabled in frame 32's input, the controller poses its default state at once but first
    // advances in frame 33, where the kept bool opens it. At the start it was already running, so
    // "Closed" and "Open" both fall in frame 1. A restart by the enable in frame 37 would add
    // another "Closed".
    EXPECT_EQ(s.watched("AnimationController@Door.state"),
              (std::vector<std::string>{"\"Closed\"@1", "\"Open\"@1", "null@31", "\"Closed\"@32", "\"Open\"@33"}));
    // There is no entry for frame 31: the first blend ended in frame 16, so disabling leaves the
    // value at false and the watch records changes only. The second blend runs 15 frames from 33
    // to 48.
    EXPECT_EQ(s.watched("AnimationController@Door.inTransition"),
              (std::vector<std::string>{"false@1", "true@1", "false@16", "true@33", "false@48"}))
        << "the second enable in frame 37 changed nothing";
}

// A: 0.05 s, then B. B takes the trigger "Kick" to C; C returns to B after 0.05 s.
// "Reset" goes back to A from any state.
constexpr const char* kKicker = R"({
  "parameters": [ { "name": "Kick", "type": "trigger" }, { "name": "Reset", "type": "trigger" } ],
  "anyState": [ { "to": "A", "conditions": [ { "parameter": "Reset" } ] } ],
  "states": [
    { "name": "A", "transitions": [ { "to": "B", "exitTime": 0.05 } ] },
    { "name": "B", "transitions": [ { "to": "C", "conditions": [ { "parameter": "Kick" } ] } ] },
    { "name": "C", "transitions": [ { "to": "B", "exitTime": 0.05 } ] } ] })";

// An exit time of 0.05 s is three frames, hence A until frame 3 and C from 4 to 7. Kick is already
// set when B is entered in frame 3, yet C follows only in frame 4: one step takes one transition.
// Were Kick not used up, B would leave for C again in frame 8.
TEST(AnimationController, ATriggerStaysSetUntilATransitionTakesItAndIsTakenOnce) {
    AnimScene s({{"House", sceneOf(R"({ "name": "Ball", "components": [
                     { "type": "AnimationController", "controller": "anim/Kicker" } ] })")}},
                {{"assets/anim/Kicker.controller.json", kKicker}});
    HeadlessResult r = s.run(R"([
        {"watch": "AnimationController@Ball.state"},
        {"frames": 1},
        {"call": "AnimationController@Ball.setTrigger", "args": ["Kick"]},
        {"frames": 18},
        {"call": "AnimationController@Ball.setTrigger", "args": ["Reset"]},
        {"frames": 10} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    // Kick, set in frame 2 while A has no use for it: B takes it in frame 4, and B stays
    // once C has gone back to it. Reset in frame 20 goes to A from anywhere, once.
    EXPECT_EQ(s.watched("AnimationController@Ball.state"),
              (std::vector<std::string>{"\"A\"@1", "\"B\"@3", "\"C\"@4", "\"B\"@7", "\"A\"@20", "\"B\"@23"}));
}

// "Reset" while the controller is already in A: the any-state transition does not
// enter A again (A's exit time runs on), and the trigger waits for a state it can leave.
TEST(AnimationController, AnAnyStateTransitionDoesNotReEnterTheStateItIsIn) {
    AnimScene s({{"House", sceneOf(R"({ "name": "Ball", "components": [
                     { "type": "AnimationController", "controller": "anim/Kicker" } ] })")}},
                {{"assets/anim/Kicker.controller.json", kKicker}});
    HeadlessResult r = s.run(R"([
        {"watch": "AnimationController@Ball.state"},
        {"call": "AnimationController@Ball.setTrigger", "args": ["Reset"]},
        {"frames": 10} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    // B in frame 3 is the proof that A ran on: entering A again in frame 1 would have restarted
    // its three frames and put B in frame 4. Reset, still waiting, is taken from B in frame 4, and
    // A then lasts its three frames again, to 7.
    EXPECT_EQ(s.watched("AnimationController@Ball.state"),
              (std::vector<std::string>{"\"A\"@1", "\"B\"@3", "\"A\"@4", "\"B\"@7"}));
}

// "walk" above 0.5 goes from Stand to Walk, below 0.2 back: both strict.
constexpr const char* kThresholds = R"({
  "parameters": [ { "name": "walk", "type": "float" } ],
  "states": [
    { "name": "Stand", "transitions": [ { "to": "Walk", "conditions": [ { "parameter": "walk", "above": 0.5 } ] } ] },
    { "name": "Walk", "transitions": [ { "to": "Stand", "conditions": [ { "parameter": "walk", "below": 0.2 } ] } ] } ] })";

TEST(AnimationController, FloatConditionsAboveAndBelowAreStrict) {
    AnimScene s({{"Park", sceneOf(R"({ "name": "Clown", "components": [
                     { "type": "AnimationController", "controller": "anim/Legs" } ] })")}},
                {{"assets/anim/Legs.controller.json", kThresholds}});
    s.load();
    auto& c = s.get<AnimationController>("Clown");
    struct Step {
        float walk;
        const char* state;
    } steps[] = {{0.5f, "Stand"}, {0.5001f, "Walk"}, {0.2f, "Walk"}, {0.1999f, "Stand"}};
    for (const Step& st : steps) {
        c.setFloat("walk", st.walk);
        s.frames(2);
        EXPECT_EQ(c.stateName(), st.state) << "walk " << st.walk;
    }
}

// Walk gives "speed" over its time and "angle" over "turn"; "walk" above 0.5 blends
// to Run (0.5 s), whose speed is 4 m/s and which writes no angle.
constexpr const char* kCharacter = R"({
  "parameters": [ { "name": "walk", "type": "float" }, { "name": "turn", "type": "float" },
                  { "name": "speed", "type": "float" }, { "name": "angle", "type": "float", "default": 7 },
                  { "name": "gr", "type": "bool", "default": true } ],
  "states": [
    { "name": "Walk",
      "curves": [ { "parameter": "speed", "keys": [ { "at": 0, "value": 0 }, { "at": 1, "value": 1.5 } ] },
                  { "parameter": "angle", "over": "turn", "keys": [ { "at": -1, "value": -3 }, { "at": 1, "value": 3 } ] } ],
      "transitions": [ { "to": "Run", "conditions": [ { "parameter": "walk", "above": 0.5 } ], "duration": 0.5 } ] },
    { "name": "Run", "curves": [ { "parameter": "speed", "keys": [ { "at": 0, "value": 4 } ] } ] } ] })";

// The checks follow one timeline counted in frames since the load, and the expected values are
// worked out from those counts: adding or removing a frame early on shifts the later ones.
TEST(AnimationController, FloatCurvesWriteTheirParametersAndBlendByTheTransitionsWeight) {
    AnimScene s({{"Park", sceneOf(R"({ "name": "Clown", "components": [
                     { "type": "AnimationController", "controller": "anim/Clown" } ] })")}},
                {{"assets/anim/Clown.controller.json", kCharacter}});
    s.load();
    auto& c = s.get<AnimationController>("Clown");
    // No frame has run yet: the load already enters Walk and writes its curves, which replaces the
    // declared 7. The keys run from -3 at turn -1 to 3 at turn 1, so angle is 3 times turn.
    EXPECT_FLOAT_EQ(c.getFloat("angle"), 0) << "turn is 0 at the start, so the curve gives 0 over the default";
    EXPECT_TRUE(c.getBool("gr")) << "a declared default";
    s.frames(30);
    EXPECT_NEAR(c.getFloat("speed"), 0.75f, 1e-5) << "0.5 s into Walk";
    c.setFloat("turn", 0.5f);
    s.frames(1);  // frame 31
    EXPECT_NEAR(c.getFloat("angle"), 1.5f, 1e-5);
    c.setFloat("walk", 1);
    s.frames(1);  // frame 32: the transition begins, weight 0
    EXPECT_TRUE(c.isInTransition(0));
    EXPECT_NEAR(c.getFloat("speed"), 1.5f * 32 / 60, 1e-5);
    s.frames(15);  // frame 47: a quarter of a second of the half-second blend
    // The weight is 15 of 30 frames, 0.5. Walk's clock goes on during the blend, so its share is
    // taken at 47 frames, 1.175, and not at the 0.8 it had when the blend began: 0.5 * 1.175 + 0.5
    // * 4 = 2.5875.
    EXPECT_NEAR(c.getFloat("speed"), 0.5f * (1.5f * 47 / 60) + 0.5f * 4, 1e-4);
    // A blend towards the declared default would show here as 0.5 * 1.5 + 0.5 * 7 = 4.25.
    EXPECT_NEAR(c.getFloat("angle"), 1.5f, 1e-5) << "Run writes no angle: it blends towards its value at the start";
    s.frames(15);  // frame 62: the blend is over
    EXPECT_FALSE(c.isInTransition(0));
    EXPECT_EQ(c.stateName(), "Run");
    EXPECT_FLOAT_EQ(c.getFloat("speed"), 4);
}

TEST(AnimationController, AnUndeclaredParameterOrOneOfAnotherTypeLogsOneLineAndChangesNothing) {
    AnimScene s({{"House", sceneOf(doorObject(kEscapeDoor))}}, doorFiles());
    s.load();
    auto& door = s.get<AnimationController>("Door");
    // The getters' lambdas also check the fallback they return, false or 0. The lambdas hold the
    // door by reference and run while the scene is still alive.
    struct Case {
        std::function<void()> act;
        std::string line;
    } cases[] = {
        {[&] { door.setBool("Opn", true); },
         "Door (AnimationController) setBool: no parameter \"Opn\" (did you mean \"Open\"?) (parameters: Open); nothing changes"},
        {[&] { door.setFloat("Open", 1); },
         "Door (AnimationController) setFloat: \"Open\" is a bool parameter, not a float; nothing changes"},
        {[&] { door.setTrigger("Slam"); },
         "Door (AnimationController) setTrigger: no parameter \"Slam\" (parameters: Open); nothing changes"},
        {[&] { EXPECT_FALSE(door.getBool("Locked")); },
         "Door (AnimationController) getBool: no parameter \"Locked\" (parameters: Open); nothing changes"},
        {[&] { EXPECT_EQ(door.getFloat("speed"), 0); },
         "Door (AnimationController) getFloat: no parameter \"speed\" (parameters: Open); nothing changes"},
    };
    for (auto& c : cases) {
        size_t before = s.logs().size();
        c.act();
        auto logs = s.logs();
        // An assertion rather than an expectation, because the next check reads the last line and
        // means nothing if this case logged none. The "@0" there is the frame: these calls come
        // before the first one.
        ASSERT_EQ(logs.size(), before + 1) << c.line;
        EXPECT_EQ(logs.back(), c.line + "@0");
    }
    // A wrongly accepted setBool or setFloat would not move the state in the call itself but in a
    // later motion step, so frames have to run before the door can be called closed.
    s.frames(30);
    EXPECT_EQ(door.stateName(), "Closed") << "nothing opened it";
    EXPECT_FALSE(door.getBool("Open"));
}

}  // namespace
