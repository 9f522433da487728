// The per-level teachers, each on a stage of her own in the level frame, switched on as
// a scene switch would and walking a short path through her volumes: her first clip and
// switches at start, each contact's reaction in its frame, each delayed call at its
// frame. Every path passes a volume of another tag first, which changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/particles.h"
#include "tests/support/world_lookup.h"
#include "tests/teacher/teacher_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// The frame a stage is switched on in; its teacher starts in the next.
constexpr int kOn = 5;

// One row of the test's table. `children` is JSON spliced between the brackets of the stage root's
// child list, so it holds items parted by commas with none at the end. `more` is spliced into the
// script just before its last step, so it is either empty or ends with a comma. `check` gets the
// finished run and the frame the teacher started in, and reads all it needs from the trace.
struct Stage {
    const char* name;      // the stage root, under Levels/Level0
    std::string children;  // the teacher, her volumes and props
    std::string more;      // script steps after the switch-on
    std::function<void(const GameRun&, int start)> check;
};

// The same string has to serve as the watch in the script and as the key in the check, since
// `watched` compares expressions whole; building both here keeps them equal.
std::string at(const char* stage, const char* object) {
    return std::string("path:Levels/Level0/") + stage + "/" + object + ".active";
}

// Finds the first frame after the switch-on at which a watch took `value`, given as dumped JSON
// (`true`, not a quoted string). Lines up to frame 5 are passed over, because a watch also reports
// its value when it is set up: a prop that begins active would otherwise match "true" at once.
int lineFrame(const GameRun& run, const std::string& expr, const std::string& value) {
    for (auto& w : watched(run, expr))
        if (std::stoi(w) > kOn && w.substr(w.find(' ') + 1) == value) return std::stoi(w);
    // Also the answer for an expression that was never watched. Two missing lines would compare
    // equal at -1, so the checks first require their reference frame to be later than the start.
    return -1;
}

// A teacher at x walking up to z = 10 at 4 m/s through an untagged-for-her volume at
// z = 2 and hers at z = 5 (`tag`); her other clips stand still unless given a path.
std::string walker(const char* name, int x, const std::string& otherClips, const std::string& component) {
    const std::string xs = std::to_string(x);
    // The comma goes in only when other clips follow, as the list must stay valid JSON; the bomb
    // stage passes none.
    return teacherAt(name, "[" + xs + ", 0, 0]",
                     clip("Walking", "TeacherWalk", "[[" + xs + ", 0, 10]]") + (otherClips.empty() ? "" : ", " + otherClips),
                     component);
}
// Each volume is 1 m deep and her box reaches 0.2 m ahead of her. The first begins at z = 1.5, met
// after 1.3 m, about 20 frames at 4 m/s; hers begins at z = 4.5, met after 4.3 m, about 65 frames.
std::string volumes(int x, const std::string& tag) {
    const std::string xs = std::to_string(x);
    return volume("Other", "stage", "[" + xs + ", 1, 2]") + ", " + volume("Volume", tag, "[" + xs + ", 1, 5]");
}

// The table is built on the first call and shared by the frame and the test loop, so both see the
// same rows in the same order. The stages stand 4 m apart in x, from 0 to 32, wider than the 2 m
// volumes, so no path crosses a neighbour's volume.
const std::vector<Stage>& stages() {
    static const std::vector<Stage> all = {
        {"Lying",
         teacherAt("Teacher", "[0, 0, 0]", clip("Laying", "TeacherLaying"), R"({ "type": "TeacherControllerLevel2" })"),
         "",
         [](const GameRun& run, int s) {
             // Comparing the whole list also shows that no other clip begins on her for the rest
             // of the run.
             EXPECT_EQ(clipsOf(run, "Lying/Teacher"), std::vector<std::string>{std::to_string(s) + " Laying"});
         }},
        {"Bathroom",
         teacherAt("Teacher", "[4, 0, 0]", clip("Cry", "TeacherCry"),
                   R"({ "type": "TeacherControllerLevel3", "Fire": "Levels/Level0/Bathroom/Fire",
                        "TeacherInTab": "Levels/Level0/Bathroom/TeacherInTab" })") +
             R"(, { "name": "Fire", "active": false, "components": [ { "type": "Particles", "preset": "Fire" } ] }, )" +
             prop("TeacherInTab", true),
         "",
         [](const GameRun& run, int s) {
             EXPECT_EQ(clipsOf(run, "Bathroom/Teacher"), std::vector<std::string>{std::to_string(s) + " Cry"});
             // The fire is inactive in the file and the other prop active, so each has a real
             // change to report in the start frame.
             EXPECT_EQ(lineFrame(run, at("Bathroom", "Fire"), "true"), s);
             EXPECT_EQ(lineFrame(run, at("Bathroom", "TeacherInTab"), "false"), s);
         }},
        {"Crying", teacherAt("Teacher", "[8, 0, 0]", clip("Cry", "TeacherCry"), R"({ "type": "TeacherControllerLevel4" })"),
         "",
         [](const GameRun& run, int s) {
             EXPECT_EQ(clipsOf(run, "Crying/Teacher"), std::vector<std::string>{std::to_string(s) + " Cry"});
         }},
        // 7 s after her start, wherever she has got to (her path is 10 m at 4 m/s).
        {"SceneLevel5", walker("Teacher", 12, clip("Cry", "TeacherCry"), R"({ "type": "TeacherControllerLevel5" })"), "",
         [](const GameRun& run, int s) {
             // 7 s is 420 frames at 60 a second: a start in frame 6 puts the cry in frame 426. Her
             // walk takes 2.5 s, or 150 frames, so she has long been standing at its end by then.
             EXPECT_EQ(clipsOf(run, "SceneLevel5/Teacher"),
                       (std::vector<std::string>{std::to_string(s) + " Walking", std::to_string(s + 420) + " Cry"}));
         }},
        // A second contact, after she walks on, reacts again.
        {"Level6Scene",
         walker("Teacher", 16, clip("Disappointed", "TeacherDisappointed"), R"({ "type": "TeacherControllerLevel6" })") +
             ", " + volumes(16, "Disappointed"),
         R"({"until": "ClipPlayer@Level6Scene/Teacher.clip", "equals": "Disappointed", "timeout": 10},
            {"call": "ClipPlayer@Level6Scene/Teacher.Play", "args": ["Walking"]},
            {"teleport": "path:Level6Scene/Teacher", "to": [16, 0, 0]}, {"frames": 5},
            {"teleport": "path:Level6Scene/Teacher", "to": [16, 0, 5]}, {"frames": 5},)",
         [](const GameRun& run, int s) {
             const std::vector<std::string> clips = clipsOf(run, "Level6Scene/Teacher");
             // Guards the indexing below. A failed ASSERT in here leaves only this lambda; the
             // loop goes on to the next stage.
             ASSERT_EQ(clips.size(), 4u);
             const int d = std::stoi(clips[1]);
             // The bound lies between the two contacts, about 20 and 65 frames after the start, so
             // a reaction to the volume of the other tag would fail here.
             EXPECT_GT(d, s + 30);  // 4.5 m on at 4 m/s, less her half depth
             // The wait ends in frame d, so the script's Play lands in d + 1. Five frames later
             // she is put back into the volume, giving d + 6: with d = 71, walking at 72 and the
             // reaction at 77. The teleport to z = 0 in between takes her out, so that coming back
             // is a new contact.
             EXPECT_EQ(clips, (std::vector<std::string>{std::to_string(s) + " Walking", std::to_string(d) + " Disappointed",
                                                        std::to_string(d + 1) + " Walking",
                                                        std::to_string(d + 6) + " Disappointed"}));
         }},
        // Her cry carries her on to the side camera's volume.
        {"CutSceneLevel8",
         walker("Teacher", 20, clip("Cry", "TeacherCry", "[[20, 0, 10]]"),
                R"({ "type": "TeacherControllerLevel8", "FaceFrontCam": "Levels/Level0/CutSceneLevel8/FaceFrontCam",
                     "SideCam": "Levels/Level0/CutSceneLevel8/SideCam", "MainDoorOFF": "Levels/Level0/CutSceneLevel8/MainDoorOFF" })") +
             ", " + volume("Other", "stage", "[20, 1, 1]") + ", " + volume("Face", "facecamon", "[20, 1, 3]") + ", " +
             volume("Side", "sidecamon", "[20, 1, 7]") + ", " + prop("FaceFrontCam", false) + ", " + prop("SideCam", true) +
             ", " + prop("MainDoorOFF", true) + ", " + door("MainDoor", "maindoor", "[20, 0, 20]"),
         R"({"frames": 240},)",
         [](const GameRun& run, int s) {
             const int f = clipFrame(run, "CutSceneLevel8/Teacher", "Cry");
             // Besides the order, this rules out -1, which the camera checks below could otherwise
             // match with a missing line of their own.
             EXPECT_GT(f, s);
             EXPECT_EQ(lineFrame(run, at("CutSceneLevel8", "FaceFrontCam"), "true"), f);
             // This camera is active in the file, goes off at the first contact and comes on again
             // at the second; the first "true" after the switch-on is therefore the second
             // contact.
             const int side = lineFrame(run, at("CutSceneLevel8", "SideCam"), "true");
             EXPECT_EQ(lineFrame(run, at("CutSceneLevel8", "SideCam"), "false"), f);
             // The volumes' centres are 4 m apart, 60 frames of walking, so 20 is a loose floor.
             // Only the path on her cry clip can bring her there, as the walk ended when the cry
             // began.
             EXPECT_GT(side, f + 20);  // 4 m on at 4 m/s, give or take her depth
             EXPECT_EQ(lineFrame(run, at("CutSceneLevel8", "FaceFrontCam"), "false"), side);
             EXPECT_EQ(lineFrame(run, at("CutSceneLevel8", "MainDoorOFF"), "false"), side);
             // The door's controller is disabled in the file; the list must hold exactly one state
             // line, in the frame of the side contact.
             EXPECT_EQ(framesOf(run, "state", "path", "Levels/Level0/CutSceneLevel8/MainDoor"), std::vector<int>{side});
         }},
        // A second "sit" contact reacts again: "Sit" once more, "Cry" 30 frames after it.
        {"LevelScene11",
         walker("Teacher", 24, clip("Sit", "TeacherSit") + ", " + clip("Cry", "TeacherCry"),
                R"({ "type": "TeacherControllerLevel11" })") +
             ", " + volumes(24, "sit"),
         R"({"until": "ClipPlayer@LevelScene11/Teacher.clip", "equals": "Cry", "timeout": 10},
            {"teleport": "path:LevelScene11/Teacher", "to": [24, 0, 0]}, {"frames": 5},
            {"teleport": "path:LevelScene11/Teacher", "to": [24, 0, 5]}, {"frames": 40},)",
         [](const GameRun& run, int s) {
             const std::vector<std::string> clips = clipsOf(run, "LevelScene11/Teacher");
             ASSERT_EQ(clips.size(), 5u);
             // The second contact's frame is read from the trace rather than worked out; what is
             // pinned is the 30 frames from each "Sit" to its "Cry". The script's last 40 frames
             // leave room for the second delay.
             const int sit = std::stoi(clips[1]), again = std::stoi(clips[3]);
             EXPECT_EQ(clips, (std::vector<std::string>{std::to_string(s) + " Walking", std::to_string(sit) + " Sit",
                                                        std::to_string(sit + 30) + " Cry", std::to_string(again) + " Sit",
                                                        std::to_string(again + 30) + " Cry"}));
         }},
        // The bomb: six switches in one frame, the blast heard, the burst alive after.
        {"Level13Scene",
         R"({ "name": "Walking", "children": [ )" +
             walker("Teacher", 28, "",
                    R"({ "type": "TeacherControllerLevel13", "Explosion": "Levels/Level0/Level13Scene/Explosion",
                         "WalkingTeacher": "Levels/Level0/Level13Scene/Walking",
                         "ReactionTeacher": "Levels/Level0/Level13Scene/ReactionTeacher",
                         "KitchenBomb": "Levels/Level0/Level13Scene/KitchenBomb",
                         "LowerKitchenPan": "Levels/Level0/Level13Scene/LowerKitchenPan",
                         "BombSFX": "Levels/Level0/Level13Scene/BombSFX" })") +
             " ] }, " + volumes(28, "explode") +
             R"(, { "name": "Explosion", "active": false, "position": [28, 1, 5],
                    "components": [ { "type": "Particles", "preset": "Explosion" } ] },
                  { "name": "BombSFX", "active": false,
                    "components": [ { "type": "AudioSource", "clip": "sounds/Blast", "playOnEnable": true } ] }, )" +
             prop("ReactionTeacher", false) + ", " + prop("KitchenBomb", true) + ", " + prop("LowerKitchenPan", true),
         R"({"until": "path:Levels/Level0/Level13Scene/Explosion.active", "timeout": 10}, {"frames": 1},
            {"expect": "Particles@Level13Scene/Explosion.live", "equals": 140},)",
         [](const GameRun& run, int s) {
             // "Walking" is here the parent object that holds the teacher, not her clip: the
             // reaction switches off the branch she stands in, and the other five switches must
             // still fall in that frame.
             const int e = lineFrame(run, at("Level13Scene", "Walking"), "false");
             EXPECT_GT(e, s + 20);
             for (const char* o : {"KitchenBomb", "LowerKitchenPan"})
                 EXPECT_EQ(lineFrame(run, at("Level13Scene", o), "false"), e) << o;
             for (const char* o : {"Explosion", "BombSFX", "ReactionTeacher"})
                 EXPECT_EQ(lineFrame(run, at("Level13Scene", o), "true"), e) << o;
             // The sound comes from the prop's own audio source, which plays when enabled, so one
             // line in this frame shows that it was switched on once.
             EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Blast"), std::vector<int>{e});
         }},
        // The chair breaks 18 frames after she sits; the teachers swap in the same step.
        {"Level14Scene",
         walker("Teacher", 32, clip("Sit", "TeacherSit"),
                R"({ "type": "TeacherControllerLevel14", "WalkingTeacher": "Levels/Level0/Level14Scene/Teacher",
                     "ReactionTeacher": "Levels/Level0/Level14Scene/ReactionTeacher",
                     "Chair": "Levels/Level0/Level14Scene/Chair", "BrokenChair": "Levels/Level0/Level14Scene/BrokenChair" })") +
             ", " + volumes(32, "sit") + ", " + prop("ReactionTeacher", false) + ", " + prop("Chair", true) + ", " +
             prop("BrokenChair", false),
         R"({"until": "ClipPlayer@Level14Scene/Teacher.clip", "equals": "Sit", "timeout": 10}, {"frames": 30},)",
         [](const GameRun& run, int s) {
             const int sit = clipFrame(run, "Level14Scene/Teacher", "Sit");
             EXPECT_GT(sit, s + 20);
             // Counted from the clip, not from the start: a "Sit" in frame 71 puts all four
             // switches in frame 89. The teacher's own object is among them, as `WalkingTeacher`
             // names her.
             EXPECT_EQ(lineFrame(run, at("Level14Scene", "Chair"), "false"), sit + 18);
             EXPECT_EQ(lineFrame(run, at("Level14Scene", "Teacher"), "false"), sit + 18);
             EXPECT_EQ(lineFrame(run, at("Level14Scene", "BrokenChair"), "true"), sit + 18);
             EXPECT_EQ(lineFrame(run, at("Level14Scene", "ReactionTeacher"), "true"), sit + 18);
         }},
    };
    return all;
}

Content& reactionFrame() {
    // The level root and every stage root are inactive in the file. The script switches on one
    // stage by name, so the other teachers never start in that run.
    std::string root = R"({ "name": "Level0", "active": false, "children": [ )";
    for (size_t k = 0; k < stages().size(); ++k)
        root += std::string(k ? ", " : "") + R"({ "name": ")" + stages()[k].name + R"(", "active": false, "children": [ )" +
                stages()[k].children + " ] }";
    // `levelFrame` keeps the first text given under a name, so a frame with other contents needs a
    // name of its own.
    static Content& c = levelFrame("ReactionFrame", {{0, root + " ] }"}});
    return c;
}

// Every object of a stage, watched.
std::string watchesOf(const Stage& s) {
    std::string w = R"({"watch": [)";
    // The search includes the quotes, so "Chair" is not found inside "BrokenChair", nor "Teacher"
    // inside "ReactionTeacher". A prop with a new name has to be added to this list, or
    // `lineFrame` gives -1 for it.
    for (const char* o : {"Fire", "TeacherInTab", "FaceFrontCam", "SideCam", "MainDoorOFF", "Walking", "KitchenBomb",
                          "LowerKitchenPan", "Explosion", "BombSFX", "ReactionTeacher", "Chair", "BrokenChair", "Teacher"})
        if (s.children.find(std::string("\"") + o + "\"") != std::string::npos) w += "\"" + at(s.name, o) + "\", ";
    // Ending on an expression that is always watched closes the list properly whatever was found
    // before it.
    return w + R"("time.scale"]},)";
}

}  // namespace

TEST(LevelReactions, EachTeacherReactsAtHerStartHerContactsAndHerDelayedCalls) {
    for (const Stage& s : stages()) {
        SCOPED_TRACE(s.name);
        // Each stage gets a run of its own over the shared content. After the Play click 4 frames
        // pass, the switch-on falls in frame 5 and the teacher starts in frame 6. The closing 450
        // frames must outlast the longest delayed call, 420 frames after the start.
        GameRun run({.script = "[" + watchesOf(s) + R"(
            {"click": "Canvas/InstructionPanel/Play"}, {"frames": )" + std::to_string(kOn - 1) + R"(},
            {"set": "path:Levels/Level0/)" + s.name + R"(.active", "value": true},
            {"frames": 1},)" + s.more + R"({"frames": 450}])",
                     .store = {{"Level", 0}}, .scene = "ReactionFrame", .source = &reactionFrame()});
        // A script that fails ends the whole test here, since the trace would be cut short for the
        // checks.
        ASSERT_TRUE(run.ok()) << run.why();
        s.check(run, kOn + 1);
        // None of them ends the level.
        EXPECT_EQ(watched(run, "time.scale"), std::vector<std::string>{"1 1"});
    }
}

// A door volume with no door to open: one log line for the load, naming the teacher,
// and the rest of the reaction runs at each contact.
TEST(LevelReactions, ADoorThatIsNotThereIsLoggedOnceAndTheReactionRunsOn) {
    // Her walk has no path, so she moves only by teleport and each contact is placed by the
    // script. The props begin in the opposite state to the one the reaction leaves them in.
    const std::string stage = R"({ "name": "Level0", "active": false, "children": [ )" +
        teacherAt("Teacher", "[0, 0, 0]", clip("Walking", "TeacherWalk"),
                  R"({ "type": "TeacherControllerLevel8", "FaceFrontCam": "Levels/Level0/FaceFrontCam",
                       "SideCam": "Levels/Level0/SideCam", "MainDoorOFF": "Levels/Level0/MainDoorOFF" })") +
        ", " + volume("Side", "sidecamon", "[0, 1, 5]") + ", " + prop("FaceFrontCam", true) + ", " +
        prop("SideCam", false) + ", " + prop("MainDoorOFF", true) + " ] }";
    static Content& frame = levelFrame("NoDoorFrame", {{0, stage}});
    // Between the contacts the script switches the side camera off again; without that, the last
    // expectation would pass on what the first contact left behind. Moving her out to z = 0 makes
    // the second teleport a new entry.
    GameRun run({.script = R"([
        {"click": "Canvas/InstructionPanel/Play"}, {"frames": 2},
        {"teleport": "path:Levels/Level0/Teacher", "to": [0, 0, 5]}, {"frames": 2},
        {"expect": "path:Levels/Level0/SideCam.active", "equals": true},
        {"expect": "path:Levels/Level0/MainDoorOFF.active", "equals": false},
        {"set": "path:Levels/Level0/SideCam.active", "value": false},
        {"teleport": "path:Levels/Level0/Teacher", "to": [0, 0, 0]}, {"frames": 2},
        {"teleport": "path:Levels/Level0/Teacher", "to": [0, 0, 5]}, {"frames": 2},
        {"expect": "path:Levels/Level0/SideCam.active", "equals": true}
    ])", .store = {{"Level", 0}}, .scene = "NoDoorFrame", .source = &frame});
    ASSERT_TRUE(run.ok()) << run.why();
    std::vector<std::string> lines;
    for (auto& e : run.events("log"))
        if (e.find("text")->asString().find("maindoor") != std::string::npos) lines.push_back(e.find("text")->asString());
    // Two contacts, one line: the list would hold two if the message were repeated. Only lines
    // that mention the tag are collected, so other logging does not matter.
    EXPECT_EQ(lines, std::vector<std::string>{
                         "Levels/Level0/Teacher (TeacherControllerLevel8): no active object tagged \"maindoor\" to open"});
}
