// Clip and controller files that do not parse or break a rule, and clips that name
// what their object lacks: content errors with file and line, listed together by
// `prankhouse check`, and a run that stops before anything is built.
#include <gtest/gtest.h>

#include "tests/platform/anim/anim_fixture.h"
#include "tests/support/run_prankhouse.h"

using namespace ph;
using namespace ph::test;

namespace {

// What content errors say about a file, with the folder's own name taken off.
std::vector<std::string> relative(const AnimScene& s, const std::vector<std::string>& errors) {
    std::vector<std::string> out;
    // With an empty name this gives the content folder itself as a prefix. It changes with each
    // temporary folder, so it has to go before messages can be compared with fixed text.
    const std::string root = s.file("");
    for (std::string e : errors) {
        // The loop takes out every occurrence, because one message can name several files: a
        // scene's error also quotes the clip's path. It works on a copy of the message and relies
        // on root not being empty, since an empty string would be found again forever.
        for (size_t at; (at = e.find(root)) != std::string::npos;) e.erase(at, root.size());
        out.push_back(e);
    }
    return out;
}

TEST(AnimContentErrors, EachFaultOfAClipOrControllerFileNamesItsFileAndLine) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        std::vector<std::string> errors;
    } cases[] = {
        {"a file that does not parse", "assets/anim/Bad.clip.json", "{ \"loop\": tru }",
         {"assets/anim/Bad.clip.json:1: unexpected character 't', expected a value"}},
        {"keys out of time order, and an infinite one", "assets/anim/Keys.clip.json", R"({ "tracks": [
            { "object": "Hinge", "property": "rotation",
              "keys": [ { "time": 1, "value": [0, 90, 0] },
                        { "time": 0.5, "value": [0, 0, 0] },
                        { "time": 2, "value": [0, 1e39, 0] } ] } ] })",
         {"assets/anim/Keys.clip.json:5: tracks[0] (\"Hinge\" rotation): keys[2]: \"value\" is three finite numbers "
          "[x, y, z] in degrees; got [0,1e+39,0]",
          "assets/anim/Keys.clip.json:4: tracks[0] (\"Hinge\" rotation): a key at 0.5 s after one at 1 s: keys go in "
          "time order, one per time"}},
        {"an infinite time, a second track of one property, a loop of no length", "assets/anim/Odd.clip.json", R"({ "loop": true,
            "tracks": [ { "property": "scale", "keys": [ { "time": 1e40, "value": [1, 1, 1] } ] },
                        { "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] } ] },
                        { "property": "position", "keys": [ { "time": 0, "value": [1, 0, 0] } ] } ] })",
         {"assets/anim/Odd.clip.json:2: tracks[0] (the object's scale): keys[0]: \"time\" is a finite number of s >= 0; got 1e+40",
          "assets/anim/Odd.clip.json:4: tracks[2] (the object's position): a second track of the same object and property "
          "(the first is tracks[1]); merge their keys",
          "assets/anim/Odd.clip.json:1: a looping clip needs a length above 0: give it keys at two times, or \"length\""}},
        {"a condition on an undeclared parameter, a transition to a missing state, a missing clip",
         "assets/anim/Broken.controller.json", R"({
          "parameters": [ { "name": "Open", "type": "bool" } ],
          "states": [
            { "name": "Closed", "clip": "anim/Closd",
              "transitions": [ { "to": "Opened", "conditions": [ { "parameter": "Open", "is": true } ] },
                               { "to": "Closed", "conditions": [ { "parameter": "Locked", "is": true } ] } ] } ] })",
         {"assets/anim/Broken.controller.json:4: states[0] \"Closed\": no animation clip \"anim/Closd\" in "
          "assets/ (names are paths without the extension: \"sounds/Click\")",
          "assets/anim/Broken.controller.json:5: states[0] \"Closed\".transitions[0]: goes to no state \"Opened\" (states: Closed)",
          "assets/anim/Broken.controller.json:6: states[0] \"Closed\".transitions[1].conditions[0]: no parameter \"Locked\" is "
          "declared (parameters: Open)"}},
        {"a condition of the wrong kind, a transition that would always fire, a missing default state",
         "assets/anim/Loose.controller.json", R"({
          "parameters": [ { "name": "speed", "type": "float" }, { "name": "Hit", "type": "trigger", "default": true } ],
          "defaultState": "Idel",
          "states": [ { "name": "Idle", "transitions": [
                          { "to": "Idle", "conditions": [ { "parameter": "speed", "is": true } ] },
                          { "to": "Idle" } ] } ] })",
         {"assets/anim/Loose.controller.json:2: parameters[1] \"Hit\": \"default\" of a trigger cannot be given: a trigger "
          "starts clear",
          "assets/anim/Loose.controller.json:5: states[0] \"Idle\".transitions[0].conditions[0] on \"speed\": a float's "
          "condition is \"above\": N or \"below\": N, one of them, a finite number",
          "assets/anim/Loose.controller.json:6: states[0] \"Idle\".transitions[1]: has neither conditions nor an exit "
          "time, so it would fire at once every time; give it one",
          "assets/anim/Loose.controller.json:3: defaultState: no state \"Idel\" (states: Idle)"}},
    };
    for (const Case& c : cases) {
        // The scene is empty and refers to nothing, so whatever is reported comes from reading the
        // one faulty file when the content is opened.
        AnimScene s({{"Empty", "{ \"objects\": [] }"}}, {{c.file, c.text}});
        // The whole list is compared, so a fault that is reported twice, or that sets off a
        // further error, fails the case as surely as a missing one.
        EXPECT_EQ(relative(s, s.openErrors), c.errors) << c.what;
    }
}

// A teacher whose walk moves legs she lacks and whose steps call what she has not got,
// and a door whose controller swings a hinge it lacks.
const Files kMismatched = {
    {"assets/anim/Walk.clip.json", R"({
      "tracks": [ { "object": "Legs/Left", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] })"},
    {"assets/anim/Steps.clip.json", R"({
      "events": [ { "time": 0.1, "operation": "Hop" },
                  { "time": 0.2, "operation": "Take" } ] })"},
    {"assets/anim/DoorSwing.clip.json", kSwingClip},
    {"assets/anim/PrankDoor.controller.json", kPrankDoorController},
};
constexpr const char* kMismatchedScene = R"({ "objects": [
  { "name": "Teacher", "components": [
    { "type": "ClipPlayer", "clips": [
      { "name": "Walking", "clip": "anim/Walk" },
      { "name": "Steps", "clip": "anim/Steps" } ] },
    { "type": "AnimRecorder" } ] },
  { "name": "Door", "components": [ { "type": "AnimationController", "controller": "anim/PrankDoor" } ],
    "children": [ { "name": "Frame" } ] } ] })";

TEST(AnimContentErrors, AClipNamingAChildOrAnOperationItsObjectLacksFailsTheSceneWithItsLine) {
    AnimScene s({{"House", kMismatchedScene}}, kMismatched);
    // Each file is correct taken alone, so opening reports nothing. The faults appear only when a
    // clip is held against the object that plays it.
    ASSERT_TRUE(s.openErrors.empty()) << joinedLines(s.openErrors);
    // Each error names two places: first the line of the scene that assigns the clip or
    // controller, then the line of the clip that asks for what is lacking. Take exists on the
    // recorder but is refused and left out of the list, because an event passes no arguments. The
    // list does hold jump, which scripts may not call but events may. For the door the message
    // also names the state, as the clip is reached through the controller.
    const std::vector<std::string> expected = {
        "scenes/House.json:4: Teacher: ClipPlayer.clips[0].clip: clip \"anim/Walk\" (assets/anim/Walk.clip.json:2) "
        "animates the rotation of \"Legs/Left\", which Teacher lacks (Teacher holds no children)",
        "scenes/House.json:5: Teacher: ClipPlayer.clips[1].clip: clip \"anim/Steps\" (assets/anim/Steps.clip.json:2) "
        "calls \"Hop\" at 0.1 s, but no component of Teacher has an operation of that name without arguments "
        "(operations: Step, Stop, Pause, jump)",
        "scenes/House.json:5: Teacher: ClipPlayer.clips[1].clip: clip \"anim/Steps\" (assets/anim/Steps.clip.json:3) "
        "calls \"Take\" at 0.2 s, but no component of Teacher has an operation of that name without arguments "
        "(operations: Step, Stop, Pause, jump)",
        "scenes/House.json:7: Door: AnimationController.controller: state \"Swing\" of "
        "assets/anim/PrankDoor.controller.json: clip \"anim/DoorSwing\" (assets/anim/DoorSwing.clip.json:3) animates "
        "the rotation of \"Hinge\", which Door lacks (Door holds Frame)",
    };
    EXPECT_EQ(relative(s, s.content->checkAll()), expected);

    // The script is empty, so the status can come from the content alone.
    HeadlessResult r = s.run("[]");
    EXPECT_EQ(r.status, RunStatus::ContentError);
    EXPECT_EQ(s.world.objectCount(), 0u) << "nothing of the scene is built";
}

TEST(AnimContentErrors, ARequiredClipOrControllerLeftOutAndABadPathAreErrorsOfTheScene) {
    // The first clip has two faults in its path: a speed of 0, and a clip that animates the
    // object's own position, which the path would also write. The second clip repeats a name and
    // gives no clip. The door gives no controller.
    AnimScene s({{"House", R"({ "objects": [
      { "name": "Teacher", "components": [
        { "type": "ClipPlayer", "clips": [
          { "name": "Walking", "clip": "anim/Bob", "path": { "points": [[0, 0, 1]], "speed": 0 } },
          { "name": "Walking" } ] } ] },
      { "name": "Door", "components": [ { "type": "AnimationController" } ] } ] })"}},
                {{"assets/anim/Bob.clip.json", R"({ "tracks": [ { "property": "position",
                     "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 1, 0] } ] } ] })"}});
    // One fault does not hide the next: the bad speed is reported and the path is still checked
    // against the clip, and the repeated name does not keep the missing clip from being reported.
    const std::vector<std::string> expected = {
        "scenes/House.json:4: Teacher: ClipPlayer.clips[0].path.speed: must be a finite number of m/s above 0, got 0.000000",
        "scenes/House.json:4: Teacher: ClipPlayer.clips[0].path: the clip moves the object's own position, and so does "
        "the path; animate a child instead",
        "scenes/House.json:5: Teacher: ClipPlayer.clips[1].name: a second clip named \"Walking\" (the first is clips[0])",
        "scenes/House.json:5: Teacher: ClipPlayer.clips[1].clip: is required: an animation clip (\"anim/TeacherWalk\")",
        "scenes/House.json:6: Door: AnimationController.controller: is required: an animation controller (\"anim/Door\", "
        "a .controller.json)",
    };
    EXPECT_EQ(relative(s, s.content->checkAll()), expected);
}

TEST(AnimContentErrors, PrankhouseCheckListsThemAllAndARunStopsWithExit4) {
    // The binary holds no test classes: a teacher with the engine's components only.
    AnimScene s({{"House", R"({ "objects": [
      { "name": "Teacher", "components": [ { "type": "ClipPlayer", "clips": [ { "name": "Steps", "clip": "anim/Steps" } ] } ] } ] })"}},
                {{"assets/anim/Steps.clip.json", R"({ "events": [ { "time": 0.1, "operation": "Hop" } ] })"},
                 {"assets/anim/Keys.clip.json", R"({ "tracks": [ { "property": "scale",
                     "keys": [ { "time": 1, "value": [1, 1, 1] }, { "time": 0, "value": [2, 2, 2] } ] } ] })"}});
    // Output goes to a folder of its own, so nothing is written into the content that is being
    // checked.
    TempDir out{"ph_anim_out"};
    Outcome check = runPrankhouse({"check", "--content", s.dir.path().string()}, out.path());
    EXPECT_EQ(check.code, 1) << check.err;
    // The binary prints full paths, so the expected text is built with the folder's name instead
    // of going through relative().
    EXPECT_NE(check.err.find(s.file("assets/anim/Keys.clip.json") + ":2: tracks[0] (the object's scale): a key at 0 s after one "
                                                                     "at 1 s"),
              std::string::npos)
        << check.err;
    // Only the beginning of the message is compared: the scene, its line and the clip at fault.
    EXPECT_NE(check.err.find(s.file("scenes/House.json") + ":2: Teacher: ClipPlayer.clips[0].clip: clip \"anim/Steps\""),
              std::string::npos)
        << check.err;
    // The count shows that the two errors above are the only ones, and that a broken file does not
    // end the check before the scenes are looked at.
    EXPECT_NE(check.err.find("prankhouse check: 2 content error(s)"), std::string::npos) << check.err;

    // The same folder is now run instead of checked. The exit codes differ, 1 for a check that
    // found errors and 4 for a run refused because of them, so a caller can tell the two apart.
    Outcome run = runPrankhouse({"--headless", "--content", s.dir.path().string(), "--memory-store"}, out.path());
    EXPECT_EQ(run.code, 4) << run.err;
}

}  // namespace
