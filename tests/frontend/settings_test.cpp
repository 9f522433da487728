// The sound and music settings: the first run, starting with a setting off, the toggle
// buttons and sliders of the real menu, a slider that is not whole-number, the fades
// and the one music player across scene loads.
#include <gtest/gtest.h>

#include <string>

#include "frontend/background_music.h"
#include "platform/audio/audio.h"
#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

const std::string kSettings = "Canvas/MainMenu/Settings/";

std::string expect(const std::string& expr, const std::string& value) {
    return R"({"expect": ")" + expr + R"(", "equals": )" + value + "},\n";
}

// The icon and flag of one setting's button ("Sound" or "Music").
std::string button(const std::string& kind, bool on) {
    const std::string icon = "\"builtin/" + kind + (on ? "On" : "Off") + "\"";
    return expect("Image@" + kSettings + kind + "Button/Button.sprite", icon) +
           expect(kind + "Button.m_on", on ? "true" : "false");
}

// The button and the slider of one setting as the menu shows them.
std::string shows(const std::string& kind, bool on) {
    return button(kind, on) + expect(kind + "Manager.m_" + (kind == "Sound" ? "sound" : "music") + "Slider", on ? "1" : "0");
}

int storeWritesAfterLoad(const GameRun& run) {
    int n = 0;
    for (auto& e : run.events("store")) n += e.find("frame")->asNumber() > 0;
    return n;
}

}  // namespace

TEST(Settings, AFirstRunTurnsBothOnAndPlaysTheMusicAtFullVolume) {
    GameRun run({.script = "[" + shows("Sound", true) + shows("Music", true) +
                           expect("audio.volume", "1") + expect("AudioSource@BackgroundMusic.volume", "1") +
                           expect("AudioSource@BackgroundMusic.playing", "true") + R"({"frames": 1}])"});
    EXPECT_TRUE(run.ok()) << run.why();
}

// A setting saved as off starts with the off icon and its slider at 0, and the start
// flips nothing: the slider set from code calls no one.
TEST(Settings, ASettingSavedOffStartsOffWithoutFlippingTheButton) {
    for (const char* kind : {"Sound", "Music"}) {
        const bool sound = std::string(kind) == "Sound";
        GameRun run({.script = "[" + shows("Sound", !sound) + shows("Music", sound) +
                               expect("audio.volume", sound ? "0" : "1") +
                               expect("AudioSource@BackgroundMusic.volume", sound ? "1" : "0") + R"({"frames": 2}])",
                     .store = {{sound ? "sound_on" : "music_on", 0}}});
        EXPECT_TRUE(run.ok()) << kind << ": " << run.why();
        EXPECT_EQ(storeWritesAfterLoad(run), 0) << kind;
    }
}

// The sound button: the listener volume, the key and the icon follow the press; the
// music, which ignores the listener, stays audible.
TEST(Settings, TheSoundButtonTurnsSoundOffButNotTheMusic) {
    {
    GameRun run({.script = R"([
        {"click": "Canvas/MainMenu/Settings/SoundButton/Button"},
        {"expect": "audio.volume", "equals": 0},
        {"expect": "store.sound_on", "equals": 0},
        {"expect": "AudioSource@BackgroundMusic.playing", "equals": true},
        {"expect": "AudioSource@BackgroundMusic.volume", "equals": 1},
        {"expect": "AudioSource@BackgroundMusic.ignoreListenerVolume", "equals": true},
        )" + shows("Sound", false) + R"(
        {"frames": 1}
    ])", .store = {{"PP", 1}}});
    ASSERT_TRUE(run.ok()) << run.why();
    auto* audio = run.world.service<Audio>();
    auto* music = backgroundMusicSource(run.world);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(audio->gainOf(*music, 1), 1.0f);
    EXPECT_EQ(audio->gainOf(*run.world.find("Menu")->getComponent<AudioSource>(), 1), 0.0f);
    }
    // One world at a time: the music player is one for the whole program.

    GameRun back({.script = R"([
        {"click": "Canvas/MainMenu/Settings/SoundButton/Button"},
        {"click": "Canvas/MainMenu/Settings/SoundButton/Button"},
        {"expect": "audio.volume", "equals": 1},
        {"expect": "store.sound_on", "equals": 1},
        )" + shows("Sound", true) + R"({"frames": 1}])", .store = {{"PP", 1}}});
    EXPECT_TRUE(back.ok()) << back.why();
}

TEST(Settings, TheMusicButtonSetsTheMusicVolumeAndLeavesTheListener) {
    GameRun run({.script = R"([
        {"click": "Canvas/MainMenu/Settings/MusicButton/Button"},
        {"expect": "AudioSource@BackgroundMusic.volume", "equals": 0},
        {"expect": "store.music_on", "equals": 0},
        {"expect": "audio.volume", "equals": 1},
        {"expect": "MusicButton.m_on", "equals": false},
        {"expect": "Image@Canvas/MainMenu/Settings/MusicButton/Button.sprite", "equals": "builtin/MusicOff"},
        {"frames": 1}
    ])", .store = {{"PP", 1}}});
    EXPECT_TRUE(run.ok()) << run.why();
}

// Presses and drags in any order: after each, the icon, the button's flag, the slider,
// the volume and the saved value all say the same. The press moves the slider (without
// calling its binding); a drag to where the slider already is changes nothing.
TEST(Settings, TheButtonAndTheSliderNeverContradictEachOther) {
    struct Step {
        const char* what;  // "press" or a drag's end, "0" or "1"
        bool on;           // what everything shows after it
    };
    const Step steps[] = {{"press", false}, {"0", false}, {"1", true},  {"press", false}, {"press", true},
                          {"0", false},     {"press", true}, {"1", true}, {"0", false},    {"1", true}};
    for (const char* kind : {"Sound", "Music"}) {
        const bool sound = std::string(kind) == "Sound";
        const std::string volume = sound ? "audio.volume" : "AudioSource@BackgroundMusic.volume";
        const std::string stored = sound ? "store.sound_on" : "store.music_on";
        std::string script = "[\n";
        int n = 0;
        for (const Step& st : steps) {
            ++n;
            script += std::string(st.what) == "press"
                          ? R"({"click": ")" + kSettings + kind + R"(Button/Button"},)" "\n"
                          : R"({"drag": ")" + kSettings + kind + R"(Slider", "to": )" + st.what + "},\n";
            script += shows(kind, st.on) + expect(volume, st.on ? "1" : "0") + expect(stored, st.on ? "1" : "0");
        }
        script += R"({"frames": 1}])";
        GameRun run({.script = script, .store = {{"PP", 1}}});
        EXPECT_TRUE(run.ok()) << kind << ": " << run.why();
    }
}

// The menu's sliders are whole-number: a drag to 0 stores 0 and flips the button's
// flag and icon with it; back to 1 turns all on again.
TEST(Settings, TheMenuSlidersStoreWhatThePlayerSees) {
    GameRun run({.script = R"([
        {"drag": "Canvas/MainMenu/Settings/SoundSlider", "to": 0.3},
        {"expect": "SoundManager.m_soundSlider", "equals": 0},
        {"expect": "store.sound_on", "equals": 0},
        {"expect": "audio.volume", "equals": 0},
        )" + shows("Sound", false) + R"(
        {"drag": "Canvas/MainMenu/Settings/SoundSlider", "to": 0.8},
        {"expect": "store.sound_on", "equals": 1},
        )" + shows("Sound", true) + R"(
        {"drag": "Canvas/MainMenu/Settings/MusicSlider", "to": 0},
        {"expect": "store.music_on", "equals": 0},
        {"expect": "AudioSource@BackgroundMusic.volume", "equals": 0},
        {"expect": "audio.volume", "equals": 1},
        )" + shows("Music", false) + R"(
        {"frames": 1}
    ])", .store = {{"PP", 1}}});
    EXPECT_TRUE(run.ok()) << run.why();
}

namespace {

// A slider that is not whole-number, beside the buttons it keeps in step.
const char* kLooseSliders = R"({ "objects": [
  { "name": "BackgroundMusic", "components": [ { "type": "BackgroundMusic" },
      { "type": "AudioSource", "clip": "sounds/BackgroundMusic", "loop": true, "playOnEnable": true } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "SoundButton", "components": [ { "type": "UIRect", "offset": [-300, 200] } ], "children": [
      { "name": "Button", "components": [ { "type": "UIRect" }, { "type": "Image", "sprite": "builtin/SoundOn" },
          { "type": "SpriteSwapper", "enabledSprite": "builtin/SoundOn", "disabledSprite": "builtin/SoundOff" },
          { "type": "SoundButton" } ] } ] },
    { "name": "MusicButton", "components": [ { "type": "UIRect", "offset": [300, 200] } ], "children": [
      { "name": "Button", "components": [ { "type": "UIRect" }, { "type": "Image", "sprite": "builtin/MusicOn" },
          { "type": "SpriteSwapper", "enabledSprite": "builtin/MusicOn", "disabledSprite": "builtin/MusicOff" },
          { "type": "MusicButton" } ] } ] },
    { "name": "Sound", "components": [ { "type": "UIRect", "size": [400, 40], "offset": [-300, 0] }, { "type": "Image" },
        { "type": "Slider", "value": 1, "onValueChanged": [ { "target": "Canvas/Sound#SoundManager", "op": "SwitchSound" } ] },
        { "type": "SoundManager" } ] },
    { "name": "Music", "components": [ { "type": "UIRect", "size": [400, 40], "offset": [300, 0] }, { "type": "Image" },
        { "type": "Slider", "value": 1, "onValueChanged": [ { "target": "Canvas/Music#MusicManager", "op": "SwitchMusic" } ] },
        { "type": "MusicManager" } ] } ] } ] })";

Content& looseContent() { return shippedContentWith("Loose", kLooseSliders); }

}  // namespace

// The music player makes its source ignore the listener itself: the scene above does
// not say so, and sound off still leaves the music at its volume.
TEST(Settings, TheMusicPlayerIgnoresTheListenerVolumeEvenWhenItsSceneDoesNotSaySo) {
    GameRun run({.script = R"([
        {"expect": "AudioSource@BackgroundMusic.ignoreListenerVolume", "equals": true},
        {"drag": "Canvas/Sound", "to": 0},
        {"expect": "audio.volume", "equals": 0},
        {"frames": 1}
    ])", .store = {{"sound_on", 1}, {"music_on", 1}}, .scene = "Loose", .source = &looseContent()});
    ASSERT_TRUE(run.ok()) << run.why();
    auto* music = backgroundMusicSource(run.world);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(run.world.service<Audio>()->gainOf(*music, 1), 1.0f);
}

// The value reaches the volume whole; the key keeps it truncated: only 1.0 stores 1.
// Every change flips the button, so its flag and the key can come to disagree.
TEST(Settings, ASliderThatIsNotWholeNumberStoresItsValueTruncated) {
    struct Step {
        float to;
        int stored;
        bool buttonOn;  // flipped on every change, from on
    };
    const Step steps[] = {{0.5f, 0, false}, {0.99f, 0, true}, {1.0f, 1, false}, {0.0f, 0, true}};
    for (const char* kind : {"Sound", "Music"}) {
        const bool sound = std::string(kind) == "Sound";
        std::string script = "[\n";
        for (const Step& s : steps) {
            const std::string to = std::to_string(s.to);
            script += R"({"drag": "Canvas/)" + std::string(kind) + R"(", "to": )" + to + "},\n" +
                      expect(sound ? "store.sound_on" : "store.music_on", std::to_string(s.stored)) +
                      expect(sound ? "audio.volume" : "AudioSource@BackgroundMusic.volume", to) +
                      expect(std::string(kind) + "Button.m_on", s.buttonOn ? "true" : "false");
        }
        script += R"({"frames": 1}])";
        GameRun run({.script = script, .store = {{"sound_on", 1}, {"music_on", 1}}, .scene = "Loose",
                     .source = &looseContent()});
        EXPECT_TRUE(run.ok()) << kind << ": " << run.why();
    }
}

// A fade runs only while "music_on" is 1; it takes a second of game time, one step a
// frame, ends exactly on its end value and halts at time scale 0.
TEST(Settings, AFadeRunsOnlyWhileMusicIsOn) {
    {
    GameRun off({.script = R"([
        {"call": "BackgroundMusic.FadeOut"},
        {"call": "BackgroundMusic.FadeIn"},
        {"expect": "engine.routines", "equals": 0},
        {"frames": 90},
        {"expect": "AudioSource@BackgroundMusic.volume", "equals": 0}
    ])", .store = {{"music_on", 0}}});
    EXPECT_TRUE(off.ok()) << off.why();
    }

    GameRun on({.script = R"([
        {"call": "BackgroundMusic.FadeOut"},
        {"expect": "engine.routines", "equals": 1},
        {"expect": "AudioSource@BackgroundMusic.volume", "equals": 0.98333335, "within": 1e-6},
        {"frames": 30},
        {"set": "time.scale", "value": 0},
        {"frames": 30},
        {"expect": "AudioSource@BackgroundMusic.volume", "equals": 0.5, "within": 1e-5},   // 30 steps, then held
        {"set": "time.scale", "value": 1},
        {"until": "engine.routines", "equals": 0, "timeout": 3},
        {"expect": "AudioSource@BackgroundMusic.volume", "equals": 0}
    ])"});
    EXPECT_TRUE(on.ok()) << on.why();
}

// The menu's music player is made once: it lives through the level (faded out there,
// back in after) and the menu's next copy destroys itself before its music can start.
TEST(Settings, TheMusicPlayerSurvivesSceneLoadsAndASecondCopyDestroysItself) {
    GameRun run({.script = R"([
        {"call": "UI.OnSelectLevel", "args": [0]},
        {"frames": 1},
        {"expect": "scene.name", "equals": "GamePlay"},
        {"expect": "MuteBackgroundMusic.m_bgMusic", "equals": "BackgroundMusic"},
        {"frames": 70},
        {"expect": "AudioSource@BackgroundMusic.volume", "equals": 0},
        {"expect": "AudioSource@BackgroundMusic.playing", "equals": true},
        {"call": "GamePlayUI.OnHome"},
        {"frames": 1},
        {"expect": "scene.name", "equals": "GUI"},
        {"frames": 70},
        {"expect": "AudioSource@BackgroundMusic.volume", "equals": 1}
    ])", .store = {{"PP", 1}}});
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(run.world.componentsOfClass("BackgroundMusic").size(), 1u);
    EXPECT_EQ(run.world.keptObjects().size(), 1u);
    int started = 0;
    for (auto& s : run.events("sound")) started += s.find("clip")->asString() == "sounds/BackgroundMusic";
    EXPECT_EQ(started, 1);
    EXPECT_EQ(BackgroundMusic::Instance.get(), run.world.findComponent<BackgroundMusic>());
}

// Restart and Next reload the level: the old scene's fade in (its mute ends) and the new
// scene's fade out (its mute starts) meet, and the music stays silent through them.
TEST(Settings, ALevelsReloadKeepsTheMutedMusicSilent) {
    for (const char* way : {"Canvas/PausePanel/Box/Restart", "Canvas/CompletePanel/Box/Next"}) {
        const bool next = std::string(way).find("Next") != std::string::npos;
        GameRun run({.script = std::string(R"([
            {"call": "UI.OnSelectLevel", "args": [0]},
            {"frames": 1},
            {"click": "Canvas/InstructionPanel/Play"},
            {"frames": 90},
            {"expect": "AudioSource@BackgroundMusic.volume", "equals": 0},
            {"watch": "AudioSource@BackgroundMusic.volume"},
            )") + (next ? R"({"call": "GamePlayUI.OnComplete"},)" : R"({"click": "Canvas/PlayScreen/Pause"},)") +
                                 R"({"click": ")" + way + R"("},
            {"frames": 120},
            {"expect": "scene.name", "equals": "GamePlay"},
            {"expect": "AudioSource@BackgroundMusic.volume", "equals": 0}
        ])", .store = {{"PP", 1}}});
        ASSERT_TRUE(run.ok()) << way << ": " << run.why();
        float loudest = 0;
        for (auto& w : run.events("watch")) loudest = std::max(loudest, float(w.find("value")->asNumber()));
        EXPECT_LT(loudest, 0.02f) << way;  // at most one frame's step of a fade
    }
}
