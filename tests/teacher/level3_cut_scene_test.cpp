// Level 3 played through on the prank rooms fixture: the intro's two stages walk the
// teacher in and hand over to the player, the playing teacher walks her round while the
// player takes the trap, sets it and lays the newspaper over it, the exit zone starts
// the outro, whose last stage completes the level. Each stage's teacher walks a short
// path through her volumes; what happens is read from the trace by frame.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "levelflow/time_bar.h"
#include "tests/support/world_lookup.h"
#include "tests/teacher/teacher_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// The five stages side by side, each on her own strip of the yard, as the intro's
// three and the outro's two; the caught-player teacher and her spot sit under the
// level root, outside every stage.
std::pair<std::string, std::string> level3Stages() {
    // Her hand's paper is a child of hers: the stage switch takes it with her.
    const std::string scene1 = R"({ "name": "Scene1", "children": [ )" +
        teacherAt("Teacher1", "[0, 0, 0]",
                  clip("Walking", "TeacherWalk", "[[0, 0, 10]]") + ", " + clip("Picking Up", "TeacherPickingUp"),
                  R"({ "type": "TeacherController1", "Scene1": "Levels/Level3/Scene1", "Scene2": "Levels/Level3/Scene2",
                       "NewsPaperGround": "Levels/Level3/Scene1/NewsPaperGround",
                       "NewsPaperHand": "Levels/Level3/Scene1/Teacher1/NewsPaperHand" })",
                  prop("NewsPaperHand", false)) +
        ", " + volume("Door1", "dooranim", "[0, 1, 3]") + ", " + volume("Paper", "newspaper", "[0, 1, 6]") + ", " +
        prop("NewsPaperGround", true) + " ] }";

    const std::string scene2 = R"({ "name": "Scene2", "active": false, "children": [ )" +
        teacherAt("Teacher2", "[10, 0, 0]",
                  clip("Walking", "TeacherWalk", "[[10, 0, 12]]") + ", " + clip("Idle", "TeacherIdle"),
                  R"({ "type": "TeacherController2", "FaceFrontCam": "Levels/Level3/Scene2/FaceFrontCam",
                       "BackAnimCam": "Levels/Level3/Scene2/BackAnimCam", "SideCam": "Levels/Level3/Scene2/SideCam",
                       "TableNewspaper": "Levels/Level3/Scene2/TableNewspaper", "HandNewspaper": "Levels/Level3/Scene2/HandNewspaper",
                       "Scene2": "Levels/Level3/Scene2", "Scene3": "Levels/Level3/Scene3", "Player": "Player",
                       "PlayerControls": "Canvas/PlayerControls", "Frame": "Canvas/Frame" })") +
        ", " + volume("FaceCam", "facecamon", "[10, 1, 3]") + ", " + volume("MainDoor2", "dooranim", "[10, 1, 6]") + ", " +
        volume("SideCam2", "sidecamon", "[10, 1, 9]") + ", " + prop("FaceFrontCam", false) + ", " +
        prop("BackAnimCam", false) + ", " + prop("SideCam", false) + ", " + prop("TableNewspaper", false) + ", " +
        prop("HandNewspaper", true) + " ] }";

    // She walks her round far from the player's start, through her three volumes.
    const std::string scene3 = R"({ "name": "Scene3", "active": false, "children": [ )" +
        teacherAt("Teacher3", "[40, 0, 0]",
                  clip("Walking", "TeacherWalk", "[[40, 0, 10], [50, 0, 10], [50, 0, 0], [40, 0, 0]]", true),
                  R"({ "type": "TeacherController3", "FaceFrontCam": "Levels/Level3/Scene3/FaceFrontCam",
                       "SideCam": "Levels/Level3/Scene3/SideCam", "Player": "Player",
                       "PlayerControls": "Canvas/PlayerControls", "LevelFailTeacher": "Levels/Level3/CaughtTeacher" })") +
        ", " + volume("FaceCam3", "facecamon", "[40, 1, 5]") + ", " + volume("Door3", "dooranim", "[45, 1, 10]") + ", " +
        volume("SideCam3", "sidecamon", "[50, 1, 5]") + ", " + prop("FaceFrontCam", false) + ", " +
        prop("SideCam", true) + " ] }";

    const std::string scene4 = R"({ "name": "Scene4", "active": false, "children": [ )" +
        teacherAt("Teacher4", "[-10, 0, 0]",
                  clip("Walking", "TeacherWalk", "[[-10, 0, 8]]") + ", " + clip("Sit", "TeacherSit"),
                  R"({ "type": "TeacherController4", "FaceFrontCam": "Levels/Level3/Scene4/FaceFrontCam",
                       "SideCam": "Levels/Level3/Scene4/SideCam", "Scene4": "Levels/Level3/Scene4",
                       "Scene5": "Levels/Level3/Scene5" })") +
        ", " + volume("Sit", "sit", "[-10, 1, 5]") + ", " + prop("FaceFrontCam", true) + ", " + prop("SideCam", false) +
        " ] }";

    const std::string scene5 = R"({ "name": "Scene5", "active": false, "children": [ )" +
        teacherAt("Teacher5", "[-20, 0, 0]", clip("Pick", "TeacherPick") + ", " + clip("Shock", "TeacherShock"),
                  R"({ "type": "TeacherController5", "TableNewsPaper": "Levels/Level3/Scene5/TableNewsPaper",
                       "TableNewsPaper1": "Levels/Level3/Scene5/TableNewsPaper1",
                       "TableNewsPaper2": "Levels/Level3/Scene5/TableNewsPaper2" })") +
        ", " + prop("TableNewsPaper", true) + ", " + prop("TableNewsPaper1", true) + ", " +
        prop("TableNewsPaper2", false) + " ] }";

    return {scene1 + ", " + scene2 + ", " + scene3, scene4 + ", " + scene5 + R"(,
        { "name": "CaughtSpot", "tag": "caught", "position": [30, 0, -20], "rotation": [0, 135, 0] },
        { "name": "CaughtTeacher", "active": false, "position": [0, 0, -40],
          "components": [ { "type": "LevelFailTeacher" } ] })"};
}

// Replaces the first match of `pattern` at or after `after` in `text`; a fixture that
// has moved on fails the test naming what is missing. Spacing in the file is free.
void replaceIn(std::string& text, const std::string& pattern, const std::string& to, size_t after = 0) {
    std::smatch m;
    const std::string tail = text.substr(after);
    const bool found = std::regex_search(tail, m, std::regex(pattern));
    EXPECT_TRUE(found) << pattern;
    if (found) text.replace(after + size_t(m.position(0)), size_t(m.length(0)), to);
}

// The prank rooms fixture (the level frame, the look-at wired to every level's room,
// its doors tagged "door" and "maindoor"), with level 3's stand-in stages replaced by
// the five stages: the trap's room, its exit zone and the look-at's own switches stay.
Content& level3Frame() {
    static Content* content = [] {
        std::string text = readBytes(std::string(PH_TEST_DIR) + "/prank/prank_rooms.json");
        const auto [intro, outro] = level3Stages();
        const size_t level3 = text.find(R"("name": "Level3")");
        EXPECT_NE(level3, std::string::npos);
        replaceIn(text, R"(\{\s*"name":\s*"Scene3"\s*\})", intro, level3);
        replaceIn(text, R"(\{\s*"name":\s*"CutScene",\s*"active":\s*false\s*\})", outro, level3);
        replaceIn(text, R"("Scene4":\s*"Levels/Level3/CutScene")", R"("Scene4": "Levels/Level3/Scene4")");
        Content& c = shippedContentWith("Level3Frame", text.c_str());
        c.addAsset("test/Reticle65", AssetKind::Texture, std::string(PH_TEST_DIR) + "/prank/Reticle65.png");
        return &c;
    }();
    return *content;
}

const std::array<const char*, 5> kStages = {"Scene1", "Scene2", "Scene3", "Scene4", "Scene5"};

// The player's part, once play begins: the trap taken, set on the table, the newspaper
// laid over it, and a walk into the exit zone that this opens.
std::string press(const char* key, const char* tag) {
    return std::string(R"({"aim": "tag:)") + tag + R"("}, {"frames": 1}, {"key": ")" + key + R"("}, {"frames": 1}, {"key": ")" +
           key + R"(", "held": false}, {"aim": "path:Sky"}, {"frames": 1},)" "\n";
}
const std::string kExitZone = press("E", "mousetrap") + press("F", "mousetrapontable") + press("F", "newspaper") +
                              R"({"teleport": "tag:Player", "to": [20, 1, 0]}, {"frames": 2},)" "\n";

std::string watchesOfTheChain() {
    std::string s = R"({"watch": [)";
    for (const char* st : kStages) s += std::string(R"("path:Levels/Level3/)") + st + R"(.active", )";
    return s + R"("path:NewsPaperGround.active", "path:NewsPaperHand.active",
        "path:Scene2/BackAnimCam.active", "path:Scene2/FaceFrontCam.active", "path:Scene2/SideCam.active",
        "path:TableNewspaper.active", "path:HandNewspaper.active",
        "path:Scene4/FaceFrontCam.active", "path:Scene4/SideCam.active",
        "path:TableNewsPaper.active", "path:TableNewsPaper1.active", "path:TableNewsPaper2.active",
        "path:Player.active", "path:Canvas/PlayerControls.active", "path:Canvas/Frame.active",
        "CrosshairGUI.enabled", "path:Canvas/CompletePanel.active", "TimeBar.timeLeft"]},)";
}

// The frame of the first watch line of `expr` that shows `value` after `after`; -1 none.
int watchFrame(const GameRun& run, const std::string& expr, const std::string& value, int after = 0) {
    for (auto& w : watched(run, expr)) {
        const int f = std::stoi(w);
        if (f > after && w.substr(w.find(' ') + 1) == value) return f;
    }
    return -1;
}

// The active flag of each stage root at the end of every frame up to `last`, from the
// watches: exactly one must be on at every frame.
void expectOneStageAtATime(const GameRun& run, int last) {
    std::array<std::vector<std::string>, 5> lines;
    for (size_t k = 0; k < kStages.size(); ++k)
        lines[k] = watched(run, std::string("path:Levels/Level3/") + kStages[k] + ".active");
    // Before Play the level root is off, and the stages with it: count from Play's frame.
    for (int f = 1; f <= last; ++f) {
        int on = 0;
        for (auto& l : lines) {
            bool active = false;
            for (auto& w : l)
                if (std::stoi(w) <= f) active = w.substr(w.find(' ') + 1) == "true";
            on += active;
        }
        EXPECT_EQ(on, 1) << "frame " << f;
    }
}

}  // namespace

// From Play to the complete panel: each contact's reaction in its frame, each delayed
// call and the routine at theirs, one stage at a time, the time limit running through.
TEST(Level3CutScenes, PlayedThroughFromTheIntroToTheCompletePanel) {
    GameRun run({.script = "[" + watchesOfTheChain() + R"(
        {"click": "Canvas/InstructionPanel/Play"},
        {"until": "CrosshairGUI.enabled", "timeout": 30},
        {"frames": 30},)" + kExitZone + R"(
        {"until": "path:Canvas/CompletePanel.active", "timeout": 30},
        {"frames": 1}
    ])", .store = {{"Level", 3}}, .scene = "Level3Frame", .source = &level3Frame()});
    ASSERT_TRUE(run.ok()) << run.why();

    // Stage 1: Play in frame 1 switched the level on; she starts in frame 2.
    EXPECT_EQ(clipFrame(run, "Teacher1", "Walking"), 2);
    const int N = clipFrame(run, "Teacher1", "Picking Up");
    ASSERT_GT(N, 2);
    EXPECT_EQ(watchFrame(run, "path:NewsPaperGround.active", "false"), N + 150);
    EXPECT_EQ(watchFrame(run, "path:NewsPaperHand.active", "true"), N + 150);
    EXPECT_EQ(watchFrame(run, "path:Levels/Level3/Scene1.active", "false"), N + 300);
    EXPECT_EQ(watchFrame(run, "path:Levels/Level3/Scene2.active", "true"), N + 300);
    // Stage 2 starts the frame after.
    EXPECT_EQ(watchFrame(run, "path:Scene2/BackAnimCam.active", "true"), N + 301);
    EXPECT_EQ(clipFrame(run, "Teacher2", "Walking"), N + 301);
    const int F = watchFrame(run, "path:Scene2/FaceFrontCam.active", "true");
    EXPECT_GT(F, N + 301);
    EXPECT_EQ(watchFrame(run, "path:Scene2/BackAnimCam.active", "false", N + 301), F);
    const int S = clipFrame(run, "Teacher2", "Idle");
    EXPECT_GT(S, F);
    EXPECT_EQ(watchFrame(run, "path:Scene2/SideCam.active", "true"), S);
    EXPECT_EQ(watchFrame(run, "path:Scene2/FaceFrontCam.active", "false", F), S);
    EXPECT_EQ(watchFrame(run, "path:TableNewspaper.active", "true"), S);
    EXPECT_EQ(watchFrame(run, "path:HandNewspaper.active", "false"), S);
    // The hand-over: stage 3, the player, its frame and controls, and the look-at.
    // (The frame stays on from the level's start: switching it on changes nothing.)
    for (const char* w : {"path:Levels/Level3/Scene3.active", "path:Player.active", "path:Canvas/PlayerControls.active",
                          "CrosshairGUI.enabled"})
        EXPECT_EQ(watchFrame(run, w, "true", S), S + 90) << w;
    EXPECT_EQ(watched(run, "path:Canvas/Frame.active"), std::vector<std::string>{"1 true"});
    EXPECT_EQ(watchFrame(run, "path:Levels/Level3/Scene2.active", "false", N + 300), S + 90);
    EXPECT_EQ(clipFrame(run, "Teacher3", "Walking"), S + 91);
    // Each door volume of the intro swung its door open, with no sound of its own.
    const std::vector<int> inner = framesOf(run, "state", "path", "Doors/Door_door");
    const std::vector<int> main = framesOf(run, "state", "path", "Doors/Door_maindoor");
    ASSERT_EQ(main.size(), 1u);
    EXPECT_GT(main[0], N + 301);
    EXPECT_LT(main[0], S);
    ASSERT_GE(inner.size(), 1u);
    EXPECT_LT(inner[0], N);
    for (auto& e : run.events("sound"))
        EXPECT_NE(e.find("clip")->asString(), "sounds/Door") << e.dump();

    // The outro: the exit zone put stage 4 on; she sits at her volume.
    const int Z = watchFrame(run, "path:Levels/Level3/Scene4.active", "true");
    EXPECT_EQ(watchFrame(run, "path:Levels/Level3/Scene3.active", "false", S + 90), Z);
    EXPECT_EQ(watchFrame(run, "path:Player.active", "false", S + 90), Z);
    EXPECT_EQ(watchFrame(run, "path:Canvas/PlayerControls.active", "false", S + 90), Z);
    EXPECT_EQ(clipFrame(run, "Teacher4", "Walking"), Z + 1);
    const int T = clipFrame(run, "Teacher4", "Sit");
    ASSERT_GT(T, Z + 1);
    EXPECT_EQ(watchFrame(run, "path:Scene4/FaceFrontCam.active", "false"), T);
    EXPECT_EQ(watchFrame(run, "path:Scene4/SideCam.active", "true"), T);
    EXPECT_EQ(watchFrame(run, "path:Levels/Level3/Scene5.active", "true"), T + 90);
    EXPECT_EQ(watchFrame(run, "path:Levels/Level3/Scene4.active", "false", Z), T + 90);
    EXPECT_EQ(watchFrame(run, "path:TableNewsPaper.active", "false"), T + 91);
    EXPECT_EQ(clipFrame(run, "Teacher5", "Pick"), T + 91);
    EXPECT_EQ(watchFrame(run, "path:TableNewsPaper1.active", "false"), T + 169);
    EXPECT_EQ(watchFrame(run, "path:TableNewsPaper2.active", "true"), T + 169);
    EXPECT_EQ(clipFrame(run, "Teacher5", "Shock"), T + 169);
    EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Complete"), std::vector<int>{T + 289});
    EXPECT_EQ(watchFrame(run, "path:Canvas/CompletePanel.active", "true"), T + 289);
    int zero = -1;
    for (auto& e : run.events("timescale"))
        if (e.find("value")->asNumber() == 0) zero = frameOf(e);
    EXPECT_EQ(zero, T + 289);
    // Level 3 completes without the look-at's completion: no saved door key.
    for (auto& e : run.events("store")) EXPECT_NE(e.find("key")->asString(), "maindoorunlock");

    expectOneStageAtATime(run, T + 290);
    // The time limit ran all the while, intro and outro: less at the end of every frame
    // from its first (frame 1 or, where Play starts it, 2) to the panel's, then held.
    // Line 0 is the watch's set-up.
    const std::vector<std::string> left = watched(run, "TimeBar.timeLeft");
    ASSERT_GE(left.size(), size_t(T + 289));
    const auto value = [&](size_t line) { return std::stod(left[line].substr(left[line].find(' '))); };
    const int first = std::stoi(left[1]);
    EXPECT_LE(first, 2);
    EXPECT_EQ(left.size(), size_t(T + 289 - first + 2));
    for (size_t k = 1; k < left.size(); ++k) {
        EXPECT_EQ(std::stoi(left[k]), first + int(k) - 1);
        if (k > 1) {
            EXPECT_LT(value(k), value(k - 1)) << left[k];
        }
    }
}

// A second "newspaper" contact starts a second wait and a second swap: the swap sets
// the same paper again, and the first wait's switch ends the second, so stage 2 runs
// once. A 1 s pause in the outro holds the complete panel 60 frames.
TEST(Level3CutScenes, ASecondNewspaperContactLeavesTheSameStatesAndAPauseHoldsTheOutro) {
    GameRun run({.script = "[" + watchesOfTheChain() + R"(
        {"watch": "engine.routines"},
        {"click": "Canvas/InstructionPanel/Play"},
        {"until": "ClipPlayer@Teacher1.clip", "equals": "Picking Up", "timeout": 10},
        {"teleport": "path:Teacher1", "to": [0, 0, 0]},
        {"frames": 10},
        {"teleport": "path:Teacher1", "to": [0, 0, 6]},
        {"until": "CrosshairGUI.enabled", "timeout": 30},
        {"frames": 30},)" + kExitZone + R"(
        {"until": "ClipPlayer@Teacher4.clip", "equals": "Sit", "timeout": 10},
        {"frames": 100},
        {"click": "Canvas/PlayScreen/Pause"}, {"seconds": 1}, {"click": "Canvas/PausePanel/Resume"},
        {"until": "path:Canvas/CompletePanel.active", "timeout": 30},
        {"frames": 1}
    ])", .store = {{"Level", 3}}, .scene = "Level3Frame", .source = &level3Frame()});
    ASSERT_TRUE(run.ok()) << run.why();

    const int N = clipFrame(run, "Teacher1", "Picking Up");
    ASSERT_GT(N, 2);
    // Her second contact, in frame N + 11, begins no clip: "Picking Up" is playing.
    EXPECT_EQ(clipsOf(run, "Teacher1"), (std::vector<std::string>{"2 Walking", std::to_string(N) + " Picking Up"}));
    // Each switch once: the second swap and the second wait change nothing.
    EXPECT_EQ(watched(run, "path:NewsPaperHand.active"),
              (std::vector<std::string>{"1 false", std::to_string(N + 150) + " true"}));
    EXPECT_EQ(watched(run, "path:NewsPaperGround.active"),
              (std::vector<std::string>{"1 true", std::to_string(N + 150) + " false"}));
    const std::vector<std::string> scene2 = watched(run, "path:Levels/Level3/Scene2.active");
    ASSERT_GE(scene2.size(), 3u);
    EXPECT_EQ(scene2[1], std::to_string(N + 300) + " true");
    const int S = clipFrame(run, "Teacher2", "Idle");
    EXPECT_EQ(scene2[2], std::to_string(S + 90) + " false");
    EXPECT_EQ(clipsOf(run, "Teacher2"),
              (std::vector<std::string>{std::to_string(N + 301) + " Walking", std::to_string(S) + " Idle"}));
    // Both waits were running until the first one's switch, which ended both.
    bool two = false;
    for (auto& r : watched(run, "engine.routines")) {
        const int f = std::stoi(r);
        if (f >= N + 11 && f < N + 300 && r.substr(r.find(' ') + 1) == "2") two = true;
        if (f >= N + 300) {
            EXPECT_EQ(r.substr(r.find(' ') + 1), "0") << r;
        }
    }
    EXPECT_TRUE(two);

    const int T = clipFrame(run, "Teacher4", "Sit");
    EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Complete"), std::vector<int>{T + 289 + 60});
    expectOneStageAtATime(run, T + 350);
}
