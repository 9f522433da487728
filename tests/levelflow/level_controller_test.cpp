// GamePlayUI on the real "GamePlay" frame, for every value of "Level": what the start
// switches, what Play activates, pause and resume, and the ways out of a level.
#include <gtest/gtest.h>

#include <string>

#include "levelflow/game_play_ui.h"
#include "platform/core/camera.h"
#include "tests/support/game_run.h"
#include "tests/support/instruction_texts.h"

using namespace ph;
using namespace ph::test;

namespace {

std::string b(bool v) { return v ? "true" : "false"; }

std::string expect(const std::string& expr, const std::string& value) {
    return R"({"expect": ")" + expr + R"(", "equals": )" + value + "},\n";
}

std::string rootsActive(int only) {
    std::string s;
    for (int k = 0; k < 15; ++k) s += expect("path:Levels/Level" + std::to_string(k) + ".active", b(k == only));
    return s;
}

GameRun playLevel(int level, const std::string& steps, std::vector<std::pair<std::string, int>> more = {}) {
    more.emplace_back("Level", level);
    return GameRun({.script = "[" + steps + R"({"frames": 1}])", .store = std::move(more), .scene = "GamePlay"});
}

// Each level's start point, written out: the player is put here (levels 0..9).
const Vec3 kStarts[10] = {
    {29.32f, 2.29f, -32.66f}, {-65.79f, 1.460734f, -6.06f}, {-1254.04f, -690.29f, 82.2f}, {2.68f, 3.65f, 17.67f},
    {-34.7f, 0.5f, 75.28f},   {-17.8f, 1.06f, 101.29f},     {-17.8f, 1.06f, 59.86f},     {-116.0f, 1.06f, -33.0f},
    {-101.2f, 2.29f, 56.8f},  {-114.8f, 2.29f, 15.3f},
};

// Where the scene file puts the player (levels 10..14 and the empty level start there),
// read from the file.
Vec3 scenePlayerPosition() {
    JsonValue scene;
    JsonError e;
    EXPECT_TRUE(parseJson(readBytes(std::string(PH_CONTENT_DIR) + "/scenes/GamePlay.json"), scene, e)) << e.message;
    for (const JsonValue& o : scene.find("objects")->items())
        if (const JsonValue* name = o.find("name"); name && name->asString() == "Player") {
            const auto& p = o.find("position")->items();
            return {float(p[0].asNumber()), float(p[1].asNumber()), float(p[2].asNumber())};
        }
    ADD_FAILURE() << "no Player in GamePlay.json";
    return {};
}

}  // namespace

// What the start switches and what Play activates, for each level and two outside 0..14.
TEST(LevelController, StartAndPlayForEveryLevel) {
    struct Row {
        int level;
        bool player, controls, frame, mobile;  // after the start
        int root;                              // activated by Play; -1 none
        bool lookAt;                           // CrosshairGUI.enabled after Play
    };
    const Row rows[] = {
        {0, true, true, true, false, 0, true},    {1, true, true, true, false, 1, true},
        {2, true, true, true, false, 2, true},    {3, false, false, true, false, 3, false},
        {4, true, true, false, true, 4, true},    {5, true, true, true, false, 5, true},
        {6, true, true, true, false, 6, true},    {7, true, true, true, false, 7, true},
        {8, true, true, true, false, 8, true},    {9, true, true, true, false, 9, true},
        {10, true, true, true, false, 10, true},  {11, true, true, false, false, 11, true},
        {12, true, true, true, false, 12, true},  {13, true, true, true, false, 13, true},
        {14, true, true, true, false, 14, true},  {-1, false, false, true, false, -1, false},
        {15, false, false, true, false, -1, false}, {40, false, false, true, false, -1, false},
    };
    for (const Row& r : rows) {
        const bool empty = r.root < 0;
        const std::string first = empty ? "" : std::string(GamePlayUI::kInstructions[r.level]).substr(0, 1);
        std::string steps = expect("path:Player.active", b(r.player)) +
                            expect("path:Canvas/PlayerControls.active", b(r.controls)) +
                            expect("path:Canvas/Frame.active", b(r.frame)) + expect("path:Canvas/Mobile.active", b(r.mobile)) +
                            expect("Dialough.Complete_Text", "\"" + first + "\"") + rootsActive(-1) +
                            R"({"click": "Canvas/InstructionPanel/Play"},)" + "\n" +
                            expect("path:Canvas/InstructionPanel.active", b(empty)) + rootsActive(r.root) +
                            expect("CrosshairGUI.enabled", b(r.lookAt)) + expect("time.scale", "1");
        if (!empty)
            // The play screen's pause button, with or without an active "Player".
            steps += R"({"click": "Canvas/PlayScreen/Pause"},)" "\n" + expect("time.scale", "0") +
                     expect("path:Canvas/PausePanel.active", "true") + expect("CrosshairGUI.enabled", "false") +
                     R"({"frames": 3}, {"click": "Canvas/PausePanel/Box/Resume"},)" "\n" + expect("time.scale", "1") +
                     expect("path:Canvas/PausePanel.active", "false") + expect("CrosshairGUI.enabled", b(r.player));
        GameRun run = playLevel(r.level, steps);
        EXPECT_TRUE(run.ok()) << "Level " << r.level << ": " << run.why();
    }
}

// The level frame asks for 60 frames a second itself (the platform's own choice is -1),
// also when it is the first scene, not reached through the menu.
TEST(LevelController, TheLevelFrameAsksFor60FramesASecond) {
    GameRun run = playLevel(0, expect("time.fps", "60"));
    EXPECT_TRUE(run.ok()) << run.why();
}

// Next raises "unlock" and "Level" (each read afresh) and reloads; level 14's Next does
// nothing; Restart keeps both and replays the briefing.
TEST(LevelController, NextRaisesUnlockAndLevelAndReloadsRestartKeepsThem) {
    {
        GameRun run = playLevel(5, R"(
            {"click": "Canvas/InstructionPanel/Play"},
            {"call": "GamePlayUI.OnComplete"},
            {"expect": "time.scale", "equals": 0},
            {"expect": "path:Canvas/CompletePanel.active", "equals": true},
            {"tap": "Canvas/PlayScreen/Pause"},
            {"expect": "path:Canvas/PausePanel.active", "equals": false},
            {"expect": "path:Canvas/CompletePanel/Box/AllDone.active", "equals": false},
            {"click": "Canvas/CompletePanel/Box/Next"},
            {"expect": "store.unlock", "equals": 3},
            {"expect": "store.Level", "equals": 6},
            {"frames": 1},
            {"expect": "time.scale", "equals": 1},
            {"expect": "path:Canvas/InstructionPanel.active", "equals": true},
            {"expect": "path:Canvas/CompletePanel.active", "equals": false},
            {"expect": "path:Canvas/PlayScreen.active", "equals": false},
            {"expect": "Dialough.Complete_Text", "equals": "C"},
        )", {{"unlock", 2}});
        EXPECT_TRUE(run.ok()) << run.why();
        int sounds = 0;
        for (auto& s : run.events("sound")) sounds += s.find("clip")->asString() == "sounds/Complete";
        EXPECT_EQ(sounds, 1);
        // "unlock" is written first, then "Level".
        std::vector<std::string> keys;
        for (auto& s : run.events("store"))
            if (s.find("frame")->asNumber() > 0) keys.push_back(s.find("key")->asString());
        EXPECT_EQ(keys, (std::vector<std::string>{"unlock", "Level"}));
    }
    {
        GameRun run = playLevel(14, R"(
            {"call": "GamePlayUI.OnComplete"},
            {"expect": "path:Canvas/CompletePanel/Box/Next.active", "equals": false},
            {"expect": "path:Canvas/CompletePanel/Box/AllDone.active", "equals": true},
            {"expect": "path:Canvas/CompletePanel/Box/Home.active", "equals": true},
            {"expect": "path:Canvas/CompletePanel/Box/Restart.active", "equals": true},
            {"key": "Return"}, {"frames": 1}, {"key": "Return", "held": false},
            {"call": "GamePlayUI.OnNext"},
            {"frames": 2},
            {"expect": "path:Canvas/CompletePanel.active", "equals": true},
            {"expect": "time.scale", "equals": 0},
            {"expect": "store.Level", "equals": 14},
            {"expect": "store.unlock", "equals": 14},
        )", {{"unlock", 14}});
        EXPECT_TRUE(run.ok()) << run.why();
        for (auto& s : run.events("store")) EXPECT_EQ(s.find("frame")->asNumber(), 0) << s.dump();
    }
    {
        GameRun run = playLevel(2, R"(
            {"click": "Canvas/InstructionPanel/Play"},
            {"frames": 30},
            {"click": "Canvas/PlayScreen/Pause"},
            {"click": "Canvas/PausePanel/Box/Restart"},
            {"expect": "time.scale", "equals": 1},
            {"frames": 1},
            {"expect": "path:Canvas/InstructionPanel.active", "equals": true},
            {"expect": "path:Canvas/PausePanel.active", "equals": false},
            {"expect": "path:Levels/Level2.active", "equals": false},
            {"expect": "path:Canvas/PlayScreen.active", "equals": false},
            {"click": "Canvas/InstructionPanel/Play"},
            {"frames": 1},
            {"expect": "TimeBar.timeLeft", "equals": 300},
            {"expect": "store.Level", "equals": 2},
            {"expect": "store.unlock", "equals": 9},
        )", {{"unlock", 9}});
        EXPECT_TRUE(run.ok()) << run.why();
    }
}

// The briefing holds no clock and no pause: the play screen (the time bar, the pause
// button) comes with Play, so Esc does nothing until then and the limit counts from Play.
TEST(LevelController, TheBriefingHasNoClockAndPlayBringsThePlayScreen) {
    GameRun run = playLevel(7, R"(
        {"frames": 10},
        {"key": "Escape"}, {"frames": 1}, {"key": "Escape", "held": false},
        {"expect": "time.scale", "equals": 1},
        {"expect": "path:Canvas/PausePanel.active", "equals": false},
        {"expect": "path:Canvas/PlayScreen.active", "equals": false},
        {"frames": 60},
        {"expect": "Dialough.Complete_Text", "equals": "Ring the Miss Quillon door bell and run as fast as you could."},
        {"click": "Canvas/InstructionPanel/Play"},
        {"expect": "path:Canvas/PlayScreen.active", "equals": true},
        {"frames": 1},
        {"expect": "TimeBar.timeLeft", "equals": 80},
        {"click": "Canvas/PlayScreen/Pause"},
        {"expect": "time.scale", "equals": 0},
        {"click": "Canvas/PausePanel/Box/Home"},
        {"frames": 1},
        {"expect": "scene.name", "equals": "GUI"},
        {"expect": "time.scale", "equals": 1},
    )");
    EXPECT_TRUE(run.ok()) << run.why();
}

// On the desktop: Return plays, E and F press the pick-up and action buttons, Esc pauses
// and, on the pause panel, resumes.
TEST(LevelController, TheKeysPressThePlayScreensButtons) {
    auto press = [](const char* key) {
        return std::string(R"({"key": ")") + key + R"("}, {"frames": 1}, {"key": ")" + key + R"(", "held": false}, {"frames": 1},)";
    };
    GameRun run = playLevel(0, press("Return") + expect("path:Canvas/InstructionPanel.active", "false") + press("E") +
                                   press("F") + press("Escape") + expect("time.scale", "0") + press("Escape") +
                                   expect("time.scale", "1") + expect("path:Canvas/PausePanel.active", "false"));
    ASSERT_TRUE(run.ok()) << run.why();
    std::vector<std::string> calls;
    for (auto& e : run.events("ui"))
        for (auto& c : e.find("calls")->items()) calls.push_back(c.asString());
    // Each button clicks first.
    EXPECT_EQ(calls, (std::vector<std::string>{"Click#ButtonClick.Play()", "GameController#GamePlayUI.OnPlay()",
                                               "Canvas/PlayScreen#ObjectSwitch.Show()", "Click#ButtonClick.Play()",
                                               "Player#CrosshairGUI.PickUp()", "Click#ButtonClick.Play()",
                                               "Player#CrosshairGUI.PerformAction()", "Click#ButtonClick.Play()",
                                               "GameController#GamePlayUI.OnPause()", "Click#ButtonClick.Play()",
                                               "GameController#GamePlayUI.OnResume()"}));
    EXPECT_EQ(run.events("sound").size(), 5u);
}

// Home from the fail or complete panel leaves the time scale at 0 until the menu's
// first frame sets it to 1, before anything in the menu moves.
TEST(LevelController, HomeReachesTheMenuWhichRestoresTheTimeScale) {
    for (const char* ending : {"OnFail", "OnComplete"}) {
        const std::string panel = std::string(ending) == "OnFail" ? "FailPanel" : "CompletePanel";
        GameRun run = playLevel(0, R"({"call": "GamePlayUI.)" + std::string(ending) + R"("},
            {"click": "Canvas/)" + panel + R"(/Box/Home"},
            {"expect": "time.scale", "equals": 0},
            {"watch": "time.scale"},
            {"frames": 1},
            {"expect": "scene.name", "equals": "GUI"},
            {"expect": "time.scale", "equals": 1},
        )", {{"PP", 1}});
        ASSERT_TRUE(run.ok()) << ending << ": " << run.why();
        // The switch's own frame still reads 0; the menu's first frame sets 1.
        auto scenes = run.events("scene");
        auto scales = run.events("timescale");
        ASSERT_FALSE(scales.empty());
        EXPECT_EQ(scales.back().find("value")->asNumber(), 1);
        EXPECT_EQ(scales.back().find("frame")->asNumber(), scenes.back().find("frame")->asNumber() + 1);
    }
}

// The night sky belongs to the night level: back in the menu the sky is the menu's own.
TEST(LevelController, TheMenuAfterANightLevelHasItsOwnSky) {
    GameRun run = playLevel(10, expect("render.skybox", R"("materials/NightSky")") + R"(
        {"call": "GamePlayUI.OnFail"},
        {"click": "Canvas/FailPanel/Box/Home"},
        {"frames": 1},
        {"expect": "scene.name", "equals": "GUI"},
        {"expect": "render.skybox", "equals": null},
    )");
    ASSERT_TRUE(run.ok()) << run.why();
}

// Each level's start point, or the scene's position for the levels that have none;
// day below 10, night with falling hail from 10, the lamps lit and the sun down to a
// moon's light.
TEST(LevelController, StartPointAndDayOrNightByLevel) {
    for (int level : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 40}) {
        Vec3 p = scenePlayerPosition();
        if (level >= 0 && level < 10) p = kStarts[level];
        const bool night = level >= 10;
        char at[128];
        std::snprintf(at, sizeof at, "[%.9g, %.9g, %.9g]", double(p.x), double(p.y), double(p.z));
        GameRun run = playLevel(level, R"({"expect": "path:Player.position", "equals": )" + std::string(at) +
                                           R"(, "within": 0.0001},)" + expect("path:Environment/Hail.active", b(night)) +
                                           expect("render.skybox", night ? R"("materials/NightSky")" : R"("materials/DaySky")") +
                                           expect("RunTimeChanges.Grass.texture", night ? R"("textures/GrassNight")" : R"("textures/GrassDay")") +
                                           expect("RunTimeChanges.Border.texture", night ? R"("textures/BorderNight")" : R"("textures/BorderDay")") +
                                           expect("RunTimeChanges.Track1.texture", night ? R"("textures/TrackNight")" : R"("textures/TrackDay")") +
                                           expect("RunTimeChanges.Track2.texture", night ? R"("textures/TrackNight")" : R"("textures/TrackDay")") +
                                           expect("RunTimeChanges.Track3.texture", night ? R"("textures/TrackNight")" : R"("textures/TrackDay")") +
                                           expect("path:House/Lamps.active", b(night)) +
                                           R"({"expect": "Light@Sun.intensity", "within": 0.001, "equals": )" +
                                           (night ? "0.3" : "0.9") + "}," +
                                           // the hail falls at night only
                                           (night ? R"({"until": "Particles@Environment/Hail.live", "timeout": 2},)"
                                                  : R"({"frames": 30},)" + expect("Particles@Environment/Hail.live", "0")));
        EXPECT_TRUE(run.ok()) << "Level " << level << ": " << run.why();
    }
}

// The player walks with the on-screen stick once Play has closed the briefing; its
// camera is the main camera.
TEST(LevelController, TheStickWalksThePlayerOnceTheBriefingIsClosed) {
    GameRun run({.script = R"([
        {"frames": 60},
        {"click": "Canvas/InstructionPanel/Play"},
        {"touches": [{"id": 0, "phase": "began", "at": [260, 420]}]},
        {"frames": 60},
        {"touches": [{"id": 0, "phase": "ended", "at": [260, 420]}]},
        {"frames": 1}
    ])", .store = {{"Level", 0}}, .scene = "GamePlay"});
    ASSERT_TRUE(run.ok()) << run.why();
    Object* player = run.world.find("Player");
    ASSERT_NE(player, nullptr);
    const Vec3 start = kStarts[0];
    EXPECT_NEAR(player->position().x, start.x, 0.01);
    EXPECT_GT(player->position().z - start.z, 3.0f);  // about a second at full speed forward
    EXPECT_LT(player->position().y, start.y);          // it fell onto the ground
    Camera* main = Camera::main(run.world);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(&main->object(), run.world.find("Player/Camera"));
}

// Level 3 keeps its controls off: a player switched on without them (as its cut-scene
// may) takes no walking input.
TEST(LevelController, WithoutItsControlsThePlayerTakesNoInput) {
    GameRun run({.script = R"([
        {"set": "path:Player.active", "value": true},
        {"frames": 60},
        {"move": [0, 1], "seconds": 1},
        {"expect": "path:Canvas/PlayerControls.active", "equals": false}
    ])", .store = {{"Level", 3}}, .scene = "GamePlay"});
    ASSERT_TRUE(run.ok()) << run.why();
    const Vec3 start = kStarts[3];
    Object* player = run.world.find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->position().x, start.x, 0.01);
    EXPECT_NEAR(player->position().z, start.z, 0.01);
}

// Every level's start point has walkable ground at most 2 m below the player's feet:
// from a second after Play the player stands, its height steady to 1 cm over a second,
// no higher than its start and no more than 2 m below it (level 3's player, hidden for
// its cut-scene, is switched on for the test).
TEST(LevelController, EveryLevelsPlayerStandsAfterPlay) {
    for (int level = 0; level < 15; ++level) {
        GameRun run = playLevel(level, std::string(level == 3 ? R"({"set": "path:Player.active", "value": true},)" : "") + R"(
            {"click": "Canvas/InstructionPanel/Play"},
            {"frames": 60},
            {"watch": "path:Player.position"},
            {"frames": 60},)");
        ASSERT_TRUE(run.ok()) << "Level " << level << ": " << run.why();
        float low = 1e9f, high = -1e9f;
        for (auto& w : run.events("watch")) {
            const float y = float(w.find("value")->items()[1].asNumber());
            low = std::min(low, y);
            high = std::max(high, y);
        }
        EXPECT_LT(high - low, 0.01f) << "Level " << level;
        if (level < 10) {
            EXPECT_LE(high, kStarts[level].y + 0.01f) << "Level " << level;
            EXPECT_GE(high, kStarts[level].y - 2.0f) << "Level " << level;
        }
    }
}

// Each level's instruction (written out in tests/support), typed in whole by 4 s after the load.
TEST(LevelController, EachLevelTypesItsOwnInstruction) {
    for (int level = 0; level < 15; ++level) {
        std::string quoted;
        for (const char* c = ph::test::kInstructionTexts[level]; *c; ++c) quoted += *c == '"' ? std::string("\\\"") : std::string(1, *c);
        GameRun run = playLevel(level, R"({"frames": 240},)" + expect("Dialough.DlgBar_Text", "\"" + quoted + "\""));
        EXPECT_TRUE(run.ok()) << "Level " << level << ": " << run.why();
    }
}
