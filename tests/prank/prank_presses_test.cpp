// The buttons and zones in the cases a player meets beyond the straight chain: repeated
// presses, flags the look-at never clears, replays with saved keys, missing content,
// pauses and the time limit in a cut-scene.
#include <gtest/gtest.h>

#include "prank/crosshair_gui.h"
#include "tests/prank/prank_rooms.h"

using namespace ph;
using namespace ph::test;

namespace {

std::string aim(const std::string& tag) { return R"({"aim": "tag:)" + tag + R"("}, {"frames": 1},)" "\n"; }
std::string key(const char* k) {
    return R"({"key": ")" + std::string(k) + R"("}, {"frames": 1}, {"key": ")" + k + R"(", "held": false},)" "\n";
}
const std::string kAway = R"({"aim": "path:Sky"}, {"frames": 1},)" "\n";
std::string frames(int n) { return R"({"frames": )" + std::to_string(n) + "},\n"; }
std::string is(const std::string& path, bool active) { return expect("path:" + path + ".active", active ? "true" : "false"); }
std::string enter(const std::string& at) { return R"({"teleport": "tag:Player", "to": )" + at + "}, " + frames(2); }

int count(const GameRun& run, const std::string& event, const std::string& field, const std::string& value) {
    int n = 0;
    for (auto& e : run.events(event)) n += e.find(field)->asString() == value;
    return n;
}
int logsWith(const GameRun& run, const std::string& text) {
    int n = 0;
    for (auto& e : run.events("log")) n += e.find("text")->asString().find(text) != std::string::npos;
    return n;
}

}  // namespace

// A later level's main door and the side doors open with their sound and schedule
// nothing; "door" and "door11" take the look but no button opens them.
TEST(PrankPresses, DoorsOpenOnceWithTheirSoundAndScheduleNothing) {
    CrosshairGUI::MainDoorText = true;
    std::string steps = R"({"watch": "engine.delayed"},)" "\n";
    const char* opened[] = {"maindoor", "tercdoor", "door1", "door2", "door3", "door4", "door5",
                            "door6", "door7", "door8", "door9", "door10"};
    for (const char* d : opened)
        steps += aim(d) + key("F") + kAway +
                 expect(std::string("AnimationController@Doors/Door_") + d + ".enabled", "true");
    for (const char* d : {"door", "door11"})
        steps += aim(d) + key("F") + key("E") + kAway + expect(std::string("AnimationController@Doors/Door_") + d + ".enabled", "false");
    steps += frames(120) + expect("engine.delayed", "0") + expect("time.scale", "1");
    GameRun run = playRooms(6, steps, {{"maindoorunlock", 2}});
    EXPECT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(count(run, "sound", "clip", "sounds/Door"), 12);
    EXPECT_EQ(count(run, "state", "state", "Open"), 12);
    EXPECT_EQ(count(run, "watch", "expr", "engine.delayed"), 1);  // set up at 0, never changed
}

// A press acts on the flags as they stand, row by row in order.
TEST(PrankPresses, PressesActOnTheRaisedFlagsInRowOrder) {
    CrosshairGUI::MainDoorText = true;
    {  // The action button takes the hammer as the pick-up does.
        GameRun run = playRooms(1, aim("hammer") + key("F") + is("Levels/Level1/Hammer", false) +
                                       is("Levels/Level1/HandHammer", true) + expect("store.Hammer", "1"));
        EXPECT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Pickup"), 1);
    }
    {  // From the screwdriver straight to the lighter: both rows fire, K5 before K6.
        GameRun run = playRooms(4, R"({"set": "path:Levels/Level4/Lighter.active", "value": true},)" "\n" + aim("scredriver") +
                                       aim("lighter") + key("E") + is("Levels/Level4/HandScrewdriver", true) +
                                       is("Levels/Level4/HandLighter", true));
        EXPECT_TRUE(run.ok()) << run.why();
        std::vector<std::string> keys;
        for (auto& e : run.events("store")) keys.push_back(e.find("key")->asString());
        EXPECT_EQ(keys, (std::vector<std::string>{"Level", "Gas", "bathroomdoorunlock", "lighter"}));
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Pickup"), 2);
    }
    {  // Nothing raised: no sound, no key.
        GameRun run = playRooms(0, kAway + key("E") + key("F") + expect("CrosshairGUI.PlayerKey", "false"));
        EXPECT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(run.events("sound").size(), 0u);
        EXPECT_EQ(run.events("store").size(), 2u);  // "Level" before the load, "Gas" at the start
    }
    {  // A repeated animate: the sound again, the animation not restarted.
        GameRun run = playRooms(2, aim("drawer") + key("F") + key("F"));
        EXPECT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Pickup"), 2);
        EXPECT_EQ(count(run, "state", "path", "Levels/Level2/PhoneDrawer"), 1);
    }
    {  // The stick's flag is never cleared: after looking at nothing the pick-up fires again.
        GameRun run = playRooms(9, aim("stick") + key("E") + kAway + frames(5) + key("E"));
        EXPECT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Pickup"), 2);
    }
}

// The pizza pressed twice: two scene switches, each 2.5 s (150 frames) after its press.
TEST(PrankPresses, APrankPressedTwiceSwitchesTwice) {
    CrosshairGUI::MainDoorText = true;
    const std::string cut = "path:Levels/Level8/CutScene.active";
    GameRun run = playRooms(8, R"({"watch": ")" + cut + R"("},)" "\n" + aim("pizza") + key("F") + kAway + frames(27) +
                                   key("F") + frames(140) + R"({"set": ")" + cut + R"(", "value": false},)" "\n" +
                                   frames(40));
    EXPECT_TRUE(run.ok()) << run.why();
    std::vector<double> presses, on;
    for (auto& e : run.events("ui"))
        if (e.find("path")->asString() == "Canvas/PlayerControls/Action") presses.push_back(e.find("frame")->asNumber());
    for (auto& e : run.events("watch"))
        if (e.find("value")->asBool()) on.push_back(e.find("frame")->asNumber());
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(on, (std::vector<double>{presses[0] + 150, presses[1] + 150}));
}

// Levels 1 and 4 replayed with their keys at 1: the laptop, the bathroom door and its
// blind take the action without the item. The lighter never taken, "throwlighter" is on
// no active object: one line, and the row goes on.
TEST(PrankPresses, ReplayedLevelsAcceptTheActionWithoutTheItemAndMissingContentSkipsAStep) {
    CrosshairGUI::MainDoorText = true;
    {
        GameRun run = playRooms(1, aim("laptop") + expect("CrosshairGUI.SmashHammer", "true") + key("F") +
                                       R"({"until": "time.scale", "equals": 0, "timeout": 10},)" "\n" + is("Levels/Level1/TeacherCry", true),
                                {{"Hammer", 1}});
        EXPECT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Smash"), 1);
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Cry"), 1);
    }
    {
        // The check refuses a partly wired level; a field emptied while playing is met as unset.
        GameRun run = playRooms(4, R"({"set": "CrosshairGUI.Fire", "value": null},)" "\n" + aim("bathroomdoor") + key("F") + kAway + aim("bathroomblind") + key("F") +
                                       R"({"call": "CrosshairGUI.PerformAction"},)" "\n" +
                                       R"({"until": "time.scale", "equals": 0, "timeout": 10},)" "\n" +
                                       is("Levels/Level4/TeacherCry", true) + is("Levels/Level4/Fire", false),
                                {{"bathroomdoorunlock", 1}, {"lighter", 1}});
        EXPECT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(logsWith(run, "Player (CrosshairGUI) A4: tag \"throwlighter\" is on no active object; step skipped"), 1);
        EXPECT_EQ(logsWith(run, "Player (CrosshairGUI) A4: Fire is not set; step skipped"), 1);
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Door"), 1);
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Cry"), 2);  // two presses (the controls went off: a call), two cries
    }
}

// Zones: re-entered, the phone's flag stays up; the money's exit entered twice schedules
// two completions, the second left pending behind the panel.
TEST(PrankPresses, ZonesReenteredRunTheirRowsAgain) {
    CrosshairGUI::MainDoorText = true;
    {
        GameRun run = playRooms(2, aim("mobile") + key("E") + enter("[20, 1, 0]") + enter("[0, 1, 0]") + enter("[20, 1, 0]") +
                                       kAway + frames(5) + expect("CrosshairGUI.ThrowMobile", "true"));
        EXPECT_TRUE(run.ok()) << run.why();
    }
    {
        GameRun run = playRooms(14, aim("cash") + key("E") + frames(200) + enter("[20, 1, 0]") + enter("[0, 1, 0]") +
                                        enter("[20, 1, 0]") + frames(120) + expect("time.scale", "0") +
                                        expect("engine.delayed", "1") + is("Canvas/CompletePanel", true));
        EXPECT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Complete"), 1);
    }
}

// The time limit runs through the cut-scene: the bell pressed with 10 s left fails the
// level during it, and the completion never comes. A pause holds the completion.
TEST(PrankPresses, TheTimeLimitAndAPauseInTheCutScene) {
    CrosshairGUI::MainDoorText = true;
    {
        GameRun run = playRooms(7, R"({"set": "TimeBar.timeLeft", "value": 10},)" "\n" + aim("bell") + key("F") +
                                       frames(300) + is("Levels/Level7/CutScene", true) +
                                       R"({"until": "time.scale", "equals": 0, "timeout": 20},)" "\n" +
                                       is("Canvas/FailPanel", true) + is("Canvas/CompletePanel", false) + frames(1200) +
                                       is("Canvas/CompletePanel", false));
        EXPECT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(count(run, "sound", "clip", "sounds/Complete"), 0);
    }
    {
        GameRun run = playRooms(8, aim("pizza") + key("F") + frames(298) + key("Escape") + expect("time.scale", "0") +
                                       frames(119) + key("Escape") + expect("time.scale", "1") +  // a pause of 120 frames, 2 s
                                       R"({"until": "path:Canvas/CompletePanel.active", "timeout": 20},)" "\n");
        EXPECT_TRUE(run.ok()) << run.why();
        std::vector<double> at;
        for (auto& e : run.events("timescale")) at.push_back(e.find("frame")->asNumber());
        ASSERT_EQ(at.size(), 3u);  // 0 pause, 1 resume, 0 complete
        double press = 0;
        for (auto& e : run.events("ui"))
            if (e.find("path")->asString() == "Canvas/PlayerControls/Action") press = e.find("frame")->asNumber();
        EXPECT_EQ(at[1] - at[0], 120);
        EXPECT_EQ(at[2] - press, 930 + 120);
    }
}

// Level 3 from an enabled look-at: the trap, the table, the newspaper, the way out; the
// outro takes over, so no completion and no "maindoorunlock" from here.
TEST(PrankPresses, LevelThreeHandsOverToItsOutro) {
    CrosshairGUI::MainDoorText = true;
    const std::string L = "Levels/Level3/";
    GameRun run = playRooms(3, R"({"set": "path:Player.active", "value": true}, {"set": "path:Canvas/PlayerControls.active", "value": true},
        {"set": "CrosshairGUI.enabled", "value": true}, {"frames": 1},)" "\n" +
                                   aim("mousetrap") + key("E") + kAway + aim("mousetrapontable") + key("F") + kAway +
                                   expect("BoxCollider@" + L + "Newspaper.enabled", "true") + aim("newspaper") + key("F") +
                                   kAway + is(L + "Exit", true) + enter("[20, 1, 0]") + is(L + "CutScene", true) +
                                   is(L + "Scene3", false) + is("Player", false) + is("Canvas/PlayerControls", false) +
                                   frames(600) + expect("time.scale", "1"));
    EXPECT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(count(run, "store", "key", "maindoorunlock"), 0);
    EXPECT_EQ(count(run, "sound", "clip", "sounds/Pickup"), 3);
    EXPECT_EQ(count(run, "state", "path", L + "Newspaper"), 1);
}

// Missing content never stops the frame: no main camera is one line and no look; no
// level controller is one line, and the completion's other steps still run.
TEST(PrankPresses, NoMainCameraOrNoLevelControllerIsOneLine) {
    CrosshairGUI::MainDoorText = true;
    GameRun run = playRooms(1, aim("hammer") + R"({"set": "Camera.enabled", "value": false},)" "\n" + frames(3) +
                                   expect("CrosshairGUI.Hammer", "true") + R"({"set": "GamePlayUI.Instance", "value": null},
        {"call": "CrosshairGUI.OnComplete"}, {"call": "CrosshairGUI.OnComplete"},)" "\n" +
                                   is("Player", false) + is("Canvas/PlayerControls", false) + expect("store.maindoorunlock", "2") +
                                   expect("time.scale", "1") + is("Canvas/CompletePanel", false));
    EXPECT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(logsWith(run, "Player (CrosshairGUI) look-at: a main camera (an enabled Camera tagged \"MainCamera\") is missing: "
                            "nothing is looked at"),
              1);
    EXPECT_EQ(logsWith(run, "Player (CrosshairGUI) OnComplete: GamePlayUI.Instance is none: no level controller to complete"), 1);
}
