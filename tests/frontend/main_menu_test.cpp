// The main menu scene "GUI" played headless: first run, restart, open levels, a store
// that cannot be read.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

std::string lockExpects(int openUpTo) {
    std::string s;
    for (int k = 0; k < 15; ++k)
        s += R"({"expect": "path:Canvas/LevelSelection/LevelLocks/Lock)" + std::to_string(k) + R"(.active", "equals": )" +
             (k <= openUpTo ? "false" : "true") + "},\n";
    return s;
}

}  // namespace

TEST(MainMenu, AFreshInstallShowsTheNoticeOpensLevel0AndRemembersTheAcceptance) {
    TempDir dir;
    const auto file = dir.path() / kStoreFileName;
    std::vector<std::string> messages;
    {
        GameRun run({.script = scriptFile("spine/fresh_install.json"), .saved = openSqliteStore(file, messages)});
        ASSERT_TRUE(run.ok()) << run.why();
        // The first run's keys are written before anything reads them: music, then sound.
        auto stores = run.events("store");
        ASSERT_GE(stores.size(), 2u);
        EXPECT_EQ(stores[0].find("key")->asString(), "music_on");
        EXPECT_EQ(stores[1].find("key")->asString(), "sound_on");
        EXPECT_EQ(stores[0].find("frame")->asNumber(), 0);
        // The policy link opened, through the settings' link.
        auto urls = run.events("url");
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0].find("url")->asString(), "https://prankhouse.example/privacy");
    }
    // The game starts again on the same store: no notice, the music on from the start.
    GameRun again({.script = R"([
        {"expect": "path:Canvas/PrivacyPanel.active", "equals": false},
        {"expect": "path:MainMenuSFX.active", "equals": true},
        {"expect": "store.PP", "equals": 1},
        {"expect": "store.sound_on", "equals": 1}
    ])", .saved = openSqliteStore(file, messages)});
    ASSERT_TRUE(again.ok()) << again.why();
    EXPECT_TRUE(messages.empty()) << joinedLines(messages);
    // The keys were there already: nothing was written this time.
    EXPECT_TRUE(again.events("store").empty());
}

// Levels 0..unlock are open; past the last overlay every level is open and the menu
// stops there.
TEST(MainMenu, UnlockOpensLevelsUpToItAndStopsAtTheLastOverlay) {
    struct Case {
        int unlock;
        int openUpTo;
    };
    for (Case c : {Case{0, 0}, Case{-3, 0}, Case{1, 1}, Case{7, 7}, Case{13, 13}, Case{14, 14}, Case{15, 14}, Case{40, 14},
                   Case{INT_MAX, 14}}) {
        GameRun run({.script = "[" + lockExpects(c.openUpTo) + R"({"frames": 1}])", .store = {{"unlock", c.unlock}, {"PP", 1}}});
        EXPECT_TRUE(run.ok()) << "unlock " << c.unlock << ": " << run.why();
    }
}

// Level k's button selects level k: the loading overlay is up in the frame of the
// press, and "GamePlay" replaces the menu at its end.
TEST(MainMenu, EachOpenLevelButtonStoresItsLevelAndLoadsTheLevel) {
    for (int k : {0, 7, 14}) {
        const std::string level = std::to_string(k);
        GameRun run({.script = R"([
            {"click": "Canvas/MainMenu/Play"},
            {"click": "Canvas/LevelSelection/Buttons/Level)" + level + R"("},
            {"expect": "store.Level", "equals": )" + level + R"(},
            {"expect": "path:Canvas/Loading.active", "equals": true},
            {"expect": "scene.name", "equals": "GUI"},
            {"frames": 1},
            {"expect": "scene.name", "equals": "GamePlay"}
        ])", .store = {{"PP", 1}, {"unlock", 14}}});
        EXPECT_TRUE(run.ok()) << "level " << k << ": " << run.why();
    }
}

// A store that cannot be read is set aside whole and the menu starts as on a first run.
TEST(MainMenu, AnUnreadableStoreIsSetAsideAndTheMenuStartsAsOnAFirstRun) {
    TempDir dir;
    const auto file = dir.path() / kStoreFileName;
    const std::string junk = "this is no database\n" + std::string(5000, 'x');
    std::ofstream(file, std::ios::binary) << junk;
    std::vector<std::string> messages;
    auto store = openSqliteStore(file, messages);
    ASSERT_NE(store, nullptr);
    GameRun run({.script = R"([
        {"expect": "path:Canvas/PrivacyPanel.active", "equals": true},
        {"expect": "store.PP", "equals": 0},
        {"expect": "store.music_on", "equals": 1},
        {"expect": "store.sound_on", "equals": 1},
        {"expect": "path:Canvas/LevelSelection/LevelLocks/Lock1.active", "equals": true}
    ])", .saved = std::move(store)});
    ASSERT_TRUE(run.ok()) << run.why();
    ASSERT_EQ(messages.size(), 1u) << joinedLines(messages);
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with(std::string(kStoreFileName) + ".corrupt-")) {
            ++aside;
            EXPECT_EQ(readBytes(e.path()), junk);
        }
    EXPECT_EQ(aside, 1);
}

// The desktop's keys press the menu's buttons where a tap would: Return accepts the
// notice and opens level select, Esc asks before leaving and says no, Esc goes back
// from level select.
TEST(MainMenu, TheKeysPressTheButtonsATapWouldReach) {
    auto press = [](const char* key) {
        return std::string(R"({"key": ")") + key + R"("}, {"frames": 1}, {"key": ")" + key + R"(", "held": false}, {"frames": 1},)";
    };
    GameRun run({.script = "[" + press("Return") + R"(
        {"expect": "store.PP", "equals": 1},)" + press("Escape") + R"(
        {"expect": "path:Canvas/ExitPanel.active", "equals": true},)" + press("Escape") + R"(
        {"expect": "path:Canvas/ExitPanel.active", "equals": false},
        {"expect": "path:Canvas/MainMenu.active", "equals": true},)" + press("Return") + R"(
        {"expect": "path:Canvas/LevelSelection.active", "equals": true},)" + press("Escape") + R"(
        {"expect": "path:Canvas/LevelSelection.active", "equals": false},
        {"expect": "path:Canvas/ExitPanel.active", "equals": false}
    ])"});
    EXPECT_TRUE(run.ok()) << run.why();
}

// A locked tile says no: a tap plays the "locked" sound once on the menu's source and
// shakes the tile, which comes back to rest 0.3 s later; the level is not chosen. The
// sound follows the sound setting like the clicks.
TEST(MainMenu, ALockedTileSaysNoWithASoundAndAShake) {
    for (int sound : {1, 0}) {
        GameRun run({.script = R"([
            {"click": "Canvas/MainMenu/Play"},
            {"tap": "Canvas/LevelSelection/LevelLocks/Lock6"},
            {"expect": "UIRect@Canvas/LevelSelection/LevelLocks/Lock6.offset", "equals": [-280, -60]},
            {"frames": 3},
            {"expect": "scene.name", "equals": "GUI"},
            {"watch": "UIRect@Canvas/LevelSelection/LevelLocks/Lock6.offset"},
            {"frames": 30},
            {"expect": "UIRect@Canvas/LevelSelection/LevelLocks/Lock6.offset", "equals": [-280, -60]},
            {"expect": "store.Level", "equals": 0}
        ])", .store = {{"PP", 1}, {"unlock", 2}, {"sound_on", sound}}});
        ASSERT_TRUE(run.ok()) << run.why();
        int locked = 0;
        for (auto& s : run.events("sound")) locked += s.find("clip")->asString() == "sounds/Locked";
        EXPECT_EQ(locked, 1);
        EXPECT_GT(run.events("watch").size(), 3u);  // it moved
        Object* menu = run.world.find("Menu");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(run.world.service<Audio>()->gainOf(*menu->getComponent<AudioSource>(), 1), float(sound));
    }
}
