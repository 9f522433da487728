// The catch: a walking teacher who meets the player shows the caught-player teacher,
// turns the player and its controls off at once and herself 0.1 s later; the caught
// teacher takes the "caught" spot the frame after and fails the level 3 s on. Played
// on the level frame for level 3's playing teacher and a level's walking teacher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "tests/support/world_lookup.h"
#include "tests/teacher/teacher_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// Her round: a 10 m square at 4 m/s, from (x, 0, 0) up the z axis first.
std::string round(int x) {
    const std::string a = std::to_string(x), b = std::to_string(x + 10);
    return "[[" + a + ", 0, 10], [" + b + ", 0, 10], [" + b + ", 0, 0], [" + a + ", 0, 0]]";
}

std::string caught(const std::string& level, const std::string& spotAt, const std::string& spotRotation) {
    return R"({ "name": "CaughtSpot)" + level + R"(", "tag": "caught", "position": )" + spotAt + R"(, "rotation": )" +
           spotRotation + R"( },
        { "name": "CaughtTeacher)" + level + R"(", "active": false, "position": [0, 0, -40],
          "components": [ { "type": "LevelFailTeacher" } ] })";
}

// Level 3 with its playing stage alone on (the intro is another test's), and level 0
// with a walking teacher inside a group that a scene switch would turn off.
Content& catchFrame() {
    const std::string level3 = R"({ "name": "Level3", "active": false, "children": [
        { "name": "Scene1" },
        { "name": "Scene3", "active": false, "children": [ )" +
        teacherAt("Teacher3", "[40, 0, 0]", clip("Walking", "TeacherWalk", round(40), true),
                  R"({ "type": "TeacherController3", "FaceFrontCam": "Levels/Level3/Scene3/FaceFrontCam",
                       "SideCam": "Levels/Level3/Scene3/SideCam", "Player": "Player",
                       "PlayerControls": "Canvas/PlayerControls", "LevelFailTeacher": "Levels/Level3/CaughtTeacher3" })") +
        ", " + prop("FaceFrontCam", false) + ", " + prop("SideCam", true) + " ] }, " +
        R"({ "name": "Scene4", "active": false }, )" + caught("3", "[30, 0, -20]", "[0, 135, 0]") + " ] }";
    const std::string level0 = R"({ "name": "Level0", "active": false, "children": [
        { "name": "Play", "children": [ )" +
        teacherAt("Walker", "[60, 0, 0]", clip("Walking", "TeacherWalk", round(60), true),
                  R"({ "type": "TeacherControllerLevel1", "LevelFailTeacher": "Levels/Level0/CaughtTeacher0",
                       "Player": "Player", "PlayerControls": "Canvas/PlayerControls" })") +
        " ] }, " + caught("0", "[-5, 0, 30]", "[0, -60, 0]") + " ] }";
    static Content& c = levelFrame("CatchFrame", {{0, level0}, {3, level3}});
    return c;
}

struct Teacher {
    int level;
    const char* walker;  // her object's path
    const char* caught;  // the caught-player teacher's
    Vec3 spot, spotEuler;
    int x;               // where her round starts
    const char* toPlay;  // what puts the level in play (for level 3, its hand-over)
};

const Teacher kTeachers[] = {
    {3, "Levels/Level3/Scene3/Teacher3", "Levels/Level3/CaughtTeacher3", {30, 0, -20}, {0, 135, 0}, 40,
     R"({"set": "path:Levels/Level3/Scene1.active", "value": false},
        {"set": "path:Levels/Level3/Scene3.active", "value": true},
        {"set": "path:Player.active", "value": true},
        {"set": "path:Canvas/PlayerControls.active", "value": true},)"},
    {0, "Levels/Level0/Play/Walker", "Levels/Level0/CaughtTeacher0", {-5, 0, 30}, {0, -60, 0}, 60, ""},
};

std::string watches(const Teacher& t) {
    return std::string(R"({"watch": ["path:Player.active", "path:Canvas/PlayerControls.active", "path:)") + t.walker +
           R"(.active", "path:)" + t.caught + R"(.position", "path:Canvas/FailPanel.active", "path:Canvas/FailPanel/Box/TimeUptext.visible"]},)";
}

// The player put in her way, at `along` m up her round's first side, `off` m aside.
std::string inHerWay(const Teacher& t, float along, float off = 0) {
    return R"({"teleport": "tag:Player", "to": [)" + std::to_string(float(t.x) + off) + ", 0.2, " + std::to_string(along) +
           "]},";
}

GameRun play(const Teacher& t, const std::string& steps) {
    return GameRun({.script = "[" + watches(t) + R"({"click": "Canvas/InstructionPanel/Play"}, {"frames": 1},)" +
                              t.toPlay + steps + R"({"frames": 1}])",
                    .store = {{"Level", t.level}}, .scene = "CatchFrame", .source = &catchFrame()});
}

// The frame of the first watch line of `expr` after frame 2 (the set-up and what puts
// the level in play come before) that shows `value`; -1 for none.
int frameOfLine(const GameRun& run, const std::string& expr, const std::string& value) {
    for (auto& w : watched(run, expr))
        if (std::stoi(w) > 2 && w.substr(w.find(' ') + 1) == value) return std::stoi(w);
    return -1;
}

int timeScaleZero(const GameRun& run) {
    for (auto& e : run.events("timescale"))
        if (e.find("value")->asNumber() == 0) return frameOf(e);
    return -1;
}

}  // namespace

// Wherever she meets the player, the caught teacher stands on the spot from the frame
// after, and the level fails 3 s and one frame after the catch.
TEST(CaughtTeacher, TheCatchShowsTheCaughtTeacherAtTheSpotAndFailsTheLevel) {
    for (const Teacher& t : kTeachers)
        for (float along : {6.0f, 9.0f}) {
            SCOPED_TRACE("level " + std::to_string(t.level) + ", caught " + std::to_string(along) + " m along");
            GameRun run = play(t, inHerWay(t, along) +
                                      R"({"until": "path:Canvas/FailPanel.active", "timeout": 20},)");
            ASSERT_TRUE(run.ok()) << run.why();
            const int C = frameOfLine(run, "path:Player.active", "false");
            ASSERT_GT(C, 2);
            EXPECT_EQ(frameOfLine(run, "path:Canvas/PlayerControls.active", "false"), C);
            EXPECT_EQ(frameOfLine(run, std::string("path:") + t.walker + ".active", "false"), C + 6);
            // Her position's one change, to the spot's, in the frame she started.
            const std::vector<std::string> at = watched(run, std::string("path:") + t.caught + ".position");
            ASSERT_EQ(at.size(), 2u);
            EXPECT_EQ(std::stoi(at[1]), C + 1);
            const Object& teacher = objectAt(run.world, t.caught);
            EXPECT_NEAR(distance(teacher.position(), t.spot), 0, 1e-4);
            const Vec3 e = teacher.eulerAngles();
            EXPECT_NEAR(distance(Quat::euler(e) * Vec3{0, 0, 1}, Quat::euler(t.spotEuler) * Vec3{0, 0, 1}), 0, 1e-4);
            EXPECT_EQ(timeScaleZero(run), C + 181);
            EXPECT_EQ(frameOfLine(run, "path:Canvas/FailPanel.active", "true"), C + 181);
            EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Fail"), std::vector<int>{C + 181});
        }
}

// The 3 s are game time: a 1 s pause between the catch and the fail adds 60 frames.
TEST(CaughtTeacher, APauseAfterTheCatchHoldsTheFail) {
    for (const Teacher& t : kTeachers) {
        SCOPED_TRACE("level " + std::to_string(t.level));
        GameRun run = play(t, inHerWay(t, 6) + R"(
            {"until": "path:CaughtTeacher)" + std::to_string(t.level) + R"(.active", "timeout": 20},
            {"frames": 60},
            {"click": "Canvas/PlayScreen/Pause"}, {"seconds": 1}, {"click": "Canvas/PausePanel/Box/Resume"},
            {"until": "path:Canvas/FailPanel.active", "timeout": 20},)");
        ASSERT_TRUE(run.ok()) << run.why();
        const int C = frameOfLine(run, "path:Player.active", "false");
        EXPECT_EQ(frameOfLine(run, "path:Canvas/FailPanel.active", "true"), C + 241);
        EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Fail"), std::vector<int>{C + 241});
    }
}

// Caught 2 s before the limit: the limit fails the level first, and the caught teacher's
// fail waits behind the stopped clock: one fail panel, one fail sound.
TEST(CaughtTeacher, ACatchJustBeforeTheLimitFailsOnceByTheLimit) {
    for (const Teacher& t : kTeachers) {
        SCOPED_TRACE("level " + std::to_string(t.level));
        GameRun run = play(t, inHerWay(t, 6) + R"(
            {"until": "path:CaughtTeacher)" + std::to_string(t.level) + R"(.active", "timeout": 20},
            {"set": "TimeBar.timeLeft", "value": 2},
            {"until": "path:Canvas/FailPanel.active", "timeout": 20},
            {"frames": 300},
            {"expect": "TimeBar.timeLeft", "within": 0.02, "equals": 0},
            {"expect": "engine.delayed", "equals": 1},)");
        ASSERT_TRUE(run.ok()) << run.why();
        const int C = frameOfLine(run, "path:Player.active", "false");
        const int fail = frameOfLine(run, "path:Canvas/FailPanel.active", "true");
        EXPECT_LT(fail, C + 181);
        EXPECT_EQ(frameOfLine(run, "path:Canvas/FailPanel/Box/TimeUptext.visible", "true"), fail);
        EXPECT_EQ(framesOf(run, "sound", "clip", "sounds/Fail"), std::vector<int>{fail});
    }
}

// A walking teacher whose stage is off meets no one: level 3's exit zone, or the scene
// switch that turns a level's play group off.
TEST(CaughtTeacher, ATeacherSwitchedOffCatchesNothing) {
    const std::string off[] = {R"({"set": "path:Levels/Level3/Scene4.active", "value": true},
                                  {"set": "path:Levels/Level3/Scene3.active", "value": false},)",
                               R"({"set": "path:Levels/Level0/Play.active", "value": false},)"};
    for (size_t k = 0; k < 2; ++k) {
        const Teacher& t = kTeachers[k];
        SCOPED_TRACE("level " + std::to_string(t.level));
        GameRun run = play(t, off[k] + inHerWay(t, 1) + inHerWay(t, 0.2f) + R"({"frames": 240},)");
        ASSERT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(frameOfLine(run, "path:Player.active", "false"), -1);
        EXPECT_EQ(frameOfLine(run, "path:Canvas/FailPanel.active", "true"), -1);
        EXPECT_FALSE(objectAt(run.world, t.caught).activeSelf());
    }
}

// With the spot switched off she stays where she is, says so once, and the catch still
// fails the level.
TEST(CaughtTeacher, WithNoActiveSpotSheStaysAndTheLevelStillFails) {
    const Teacher& t = kTeachers[1];
    GameRun run = play(t, R"({"set": "path:Levels/Level0/CaughtSpot0.active", "value": false},)" + inHerWay(t, 6) +
                              R"({"until": "path:Canvas/FailPanel.active", "timeout": 20},)");
    ASSERT_TRUE(run.ok()) << run.why();
    const int C = frameOfLine(run, "path:Player.active", "false");
    EXPECT_EQ(frameOfLine(run, "path:Canvas/FailPanel.active", "true"), C + 181);
    EXPECT_EQ(watched(run, std::string("path:") + t.caught + ".position").size(), 1u);  // never moved
    std::vector<std::string> lines;
    for (auto& e : run.events("log"))
        if (e.find("text")->asString().find("caught") != std::string::npos) lines.push_back(e.find("text")->asString());
    EXPECT_EQ(lines, std::vector<std::string>{
                         "Levels/Level0/CaughtTeacher0 (LevelFailTeacher): no active object tagged \"caught\"; she "
                         "stays where she is"});
}

// Outside a level frame there is no level controller to end the level: the teachers who
// end one log that once and nothing breaks.
TEST(CaughtTeacher, WithNoLevelControllerTheEndingIsLoggedOnce) {
    static Content& c = shippedContentWith("NoController", R"({ "objects": [
      { "name": "Spot", "tag": "caught" },
      { "name": "Caught", "components": [ { "type": "LevelFailTeacher" } ] },
      { "name": "Table", "components": [
          { "type": "ClipPlayer", "clips": [ { "name": "Pick", "clip": "anim/TeacherPick" },
                                             { "name": "Shock", "clip": "anim/TeacherShock" } ] },
          { "type": "TeacherController5", "TableNewsPaper": "Spot", "TableNewsPaper1": "Spot", "TableNewsPaper2": "Spot" } ] } ] })");
    GameRun run({.script = R"([{"frames": 240}, {"call": "LevelFailTeacher.OnFail"}, {"frames": 1}])",
                 .scene = "NoController", .source = &c});
    ASSERT_TRUE(run.ok()) << run.why();
    std::vector<std::string> lines;
    for (auto& e : run.events("log"))
        if (e.find("text")->asString().find("GamePlayUI") != std::string::npos) lines.push_back(e.find("text")->asString());
    // Her own fail (3 s on) comes before the table's completion (3.3 s on); the second
    // fail, called by hand, adds no line.
    EXPECT_EQ(lines, (std::vector<std::string>{"Caught (LevelFailTeacher): no GamePlayUI in the scene to fail the level",
                                               "Table (TeacherController5): no GamePlayUI in the scene to complete the level"}));
}
