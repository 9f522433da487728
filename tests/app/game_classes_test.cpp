// What the game's classes check in the content, and that every field the game's
// classes declare is registered under its own name, in declaration order (scripts and
// tests read them by class and field).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/reflection.h"
#include "tests/support/lines.h"

using namespace ph;
using ph::test::joinedLines;

TEST(GameClasses, EveryFieldIsRegisteredInDeclarationOrder) {
    using Names = std::vector<std::string>;
    const std::pair<const char*, Names> classes[] = {
        {"GamePlayUI", {"Instance", "Levels", "Player", "PlayerControls", "PausePanel", "FailPanel", "CompletePanel",
                        "Mobile", "InstructionPanel", "Frame", "Instruction", "AS", "LevelCompleteSFX", "LevelFailedSFX"}},
        {"TimeBar", {"timeBar", "maxTime", "timeLeft", "TimeUptext", "ads"}},
        {"Dialough", {"TimePause", "Complete_Text", "CharText", "DlgBar_Text"}},
        {"LevelStartPosition", {"Player"}},
        {"RunTimeChanges", {"Hail", "NightSkybox", "DaySkybox", "Grass", "Border", "Track1", "Track2", "Track3",
                            "GrassNew", "BorderNew", "TrackNew", "GrassOld", "BorderOld", "TrackOld"}},
        {"UI", {"PrivacyPanel", "MainMenu", "ExitPanel", "LevelSelection", "Loading", "LevelLocks", "AS", "Click",
                "MainMenuSFX"}},
        {"SpriteSwapper", {"enabledSprite", "disabledSprite", "m_swapped", "m_image"}},
        {"SoundButton", {"m_spriteSwapper", "m_on"}},  // from SettingButton, as MusicButton's
        {"MusicButton", {"m_spriteSwapper", "m_on"}},
        {"SoundManager", {"m_soundSlider", "m_soundButton"}},
        {"MusicManager", {"m_musicSlider", "m_musicButton"}},
        {"BackgroundMusic", {"Instance", "m_audioSource"}},
        {"Menu", {"loading", "MoreGamesLink"}},
        {"MonetisationScript", {"interstitialAdUnitID", "rewardedVideoAdUnitID", "instancee"}},
        {"AdsInitializer", {"GameId", "_testMode", "_gameId"}},
        {"InterstitialAdExample", {"AdUnitId", "_adUnitId", "isLoaded", "instance"}},
        {"RewardedAdsButton", {"AdUnitId", "_adUnitId", "instance", "isloaded"}},
        {"MuteBackgroundMusic", {"m_bgMusic"}},
        {"InitialPreferences", {}},
        {"TeacherMainMenu", {"anim"}},
        {"DoorController", {"animator", "isOpen", "isEnemy", "isLocked"}},
    };
    for (auto& [name, fields] : classes) {
        const ClassInfo* cls = Registry::get().findClass(name);
        ASSERT_NE(cls, nullptr) << name;
        Names got;
        for (auto& f : cls->fields) got.push_back(f.name);
        EXPECT_EQ(got, fields) << name;
    }
    for (const char* s : {"GamePlayUI.Instance", "TimeBar.ads", "BackgroundMusic.Instance", "MonetisationScript.instancee",
                          "InterstitialAdExample.isLoaded", "InterstitialAdExample.instance", "RewardedAdsButton.instance",
                          "RewardedAdsButton.isloaded"}) {
        std::string cls(s, std::string(s).find('.')), field(std::string(s).substr(cls.size() + 1));
        EXPECT_TRUE(Registry::get().findClass(cls)->field(field)->isStatic) << s;
    }
}

// A scene that leaves out what a class needs is refused with the file, line, object and
// field, all the faults of the file listed together.
TEST(GameClasses, MissingReferencesAndWrongCountsAreContentErrors) {
    struct Case {
        const char* scene;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {R"({ "objects": [ { "name": "Bar", "components": [ { "type": "Dialough", "TimePause": -1 } ] } ] })",
         {"t.json:1: Bar: Dialough.DlgBar_Text: is required: the label the instruction is typed into",
          "t.json:1: Bar: Dialough.TimePause: must be 0 s or more, got -1.000000"}},
        {R"({ "objects": [ { "name": "Bar", "components": [ { "type": "TimeBar" } ] } ] })",
         {"t.json:1: Bar: TimeBar.timeBar: is required: the bar that empties",
          "t.json:1: Bar: TimeBar.TimeUptext: is required: the message shown when the time is up"}},
        {R"({ "objects": [ { "name": "Start", "components": [ { "type": "LevelStartPosition" } ] } ] })",
         {"t.json:1: Start: LevelStartPosition.Player: is required: the player put at the level's start point"}},
        {R"({ "objects": [ { "name": "Env", "components": [ { "type": "RunTimeChanges" } ] } ] })",
         {"t.json:1: Env: RunTimeChanges.Hail: is required: the hail effect switched on at night"}},
        {R"({ "objects": [ { "name": "Music", "children": [ { "name": "Player",
               "components": [ { "type": "BackgroundMusic" } ] } ] } ] })",
         {"t.json:2: Music/Player: BackgroundMusic: must sit on a root object, which alone can be kept across scene loads",
          "t.json:2: Music/Player: BackgroundMusic: its object must be named \"BackgroundMusic\" (the music controls find it by that name), not \"Player\"",
          "t.json:2: Music/Player: BackgroundMusic: needs an AudioSource on its object: the music it plays"}},
        {R"({ "objects": [ { "name": "Volume", "components": [ { "type": "SoundManager" }, { "type": "MusicManager" },
               { "type": "SpriteSwapper" } ] } ] })",
         {"t.json:1: Volume: SoundManager: needs a Slider on its object: the slider it reads",
          "t.json:1: Volume: MusicManager: needs a Slider on its object: the slider it reads",
          "t.json:2: Volume: SpriteSwapper: needs an Image on its object: the image whose icon it swaps"}},
        {R"({ "objects": [ { "name": "Teacher", "components": [ { "type": "TeacherMainMenu" } ] } ] })",
         {"t.json:1: Teacher: TeacherMainMenu: needs a ClipPlayer on its object: the clips \"Walking\" and \"Salsa\" it plays"}},
        {R"({ "objects": [ { "name": "Button", "components": [ { "type": "SettingButton" } ] } ] })",
         {"t.json:1: Button: SettingButton is abstract and cannot be placed; place one of its kinds: MusicButton, SoundButton"}},
        {R"({ "objects": [ { "name": "X", "components": [ { "type": "GamePlayUI",
               "Player": "X", "PlayerControls": "X", "PausePanel": "X", "FailPanel": "X", "CompletePanel": "X",
               "Mobile": "X", "InstructionPanel": "X", "Frame": "X",
               "Levels": ["X", "X"] } ] } ] })",
         {"t.json:1: X: GamePlayUI.Instruction: is required: the bar the level's instruction is typed into",
          "t.json:4: X: GamePlayUI.Levels: must hold one root for each of the 15 levels, got 2"}},
        {R"({ "objects": [ { "name": "Door", "components": [ { "type": "DoorController" } ] } ] })",
         {"t.json:1: Door: DoorController.animator: is required, or an AnimationController on its object: "
          "the controller whose \"Open\" moves the door"}},
    };
    for (const Case& c : cases) {
        Content content;
        content.addScene("T", c.scene, "t.json");
        std::vector<std::string> errors;
        EXPECT_FALSE(content.check(0, errors)) << c.scene;
        EXPECT_EQ(errors, c.errors) << joinedLines(errors);
    }
}
