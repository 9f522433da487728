// The menu and a level's briefing in the real window, under Xvfb: a new player clicks
// through the privacy notice, level select and into level 0's briefing and back, with
// the click sounds and the music; and into the escape mode and back, closing its ads.
// Skips, saying so, where no X server can start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/json.h"
#include "platform/ui/texture.h"
#include "tests/platform/window/x_server.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

using namespace ph;
using namespace ph::test;

TEST(WindowWalkthrough, ANewPlayerClicksThroughTheMenuIntoABriefingAndBack) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_walkthrough"};
    const std::string trace = (dir.path() / "trace.jsonl").string();
    // On the fixed step, so a busy machine's long frames do not shorten the script's waits.
    Outcome o = runPrankhouse({"--memory-store", "--fps", "60", "--script",
                               std::string(PH_TEST_DIR) + "/scripts/window/first_visit.json", "--trace", trace},
                              dir.path(), XServer::get().environment());
    ASSERT_EQ(o.code, 0) << o.err;

    std::vector<std::string> scenes;
    int clicks = 0, music = 0, quits = 0;
    const std::string text = readBytes(trace);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        JsonValue e;
        JsonError err;
        ASSERT_TRUE(parseJson(std::string_view(text).substr(at, end - at), e, err)) << err.message;
        const std::string kind = e.find("event")->asString();
        if (kind == "scene") scenes.push_back(e.find("name")->asString());
        if (kind == "sound" && e.find("clip")->asString() == "sounds/Click") ++clicks;
        if (kind == "sound" && e.find("clip")->asString() == "sounds/MenuAmbience") ++music;
        if (kind == "quit") ++quits;
        at = end + 1;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"GUI", "GamePlay", "GUI"}));
    // Accept, play, back, play, level 0, the level's Play, Pause and Home, exit, no, exit, yes.
    EXPECT_EQ(clicks, 12);
    EXPECT_EQ(music, 2);  // on acceptance, and again on coming back
    EXPECT_EQ(quits, 1);
}

// With no opener for links on the system, a pressed link is not lost in the log alone:
// the window says so on screen, once.
TEST(WindowWalkthrough, ALinkWithNoOpenerSaysSoOnScreen) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_noopener"};
    const std::string shot = (dir.path() / "shot.png").string();
    std::vector<std::string> env = XServer::get().environment();
    env.push_back("PATH=" + dir.path().string());  // no xdg-open to be found
    // A fixed step, so the notice's 5 s are counted in frames and a slow machine's long
    // frames do not take it down before the picture.
    Outcome o = runPrankhouse({"--memory-store", "--store", "PP=1", "--fps", "60", "--script",
                               std::string(PH_TEST_DIR) + "/scripts/window/rate_us.json", "--frames", "30",
                               "--screenshot", shot},
                              dir.path(), env);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("could not be opened: cannot start xdg-open"), std::string::npos) << o.err;
    TextureData pic;
    std::string error;
    ASSERT_TRUE(decodeImage(readBytes(shot), pic, error)) << error;
    // The notice's pale yellow letters in its box near the bottom edge.
    int letters = 0;
    for (int y = pic.height * 3 / 4; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const uint8_t* p = &pic.rgba[(size_t(y) * size_t(pic.width) + size_t(x)) * 4];
            letters += p[0] > 230 && p[1] > 210 && p[1] < 250 && p[2] > 120 && p[2] < 200;
        }
    EXPECT_GT(letters, 200);
}

TEST(WindowWalkthrough, APlayerGoesIntoTheEscapeLevelAndBackClosingItsAds) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_escape_walk"};
    const std::string trace = (dir.path() / "trace.jsonl").string();
    Outcome o = runPrankhouse({"--memory-store", "--store", "PP=1", "--script",
                               std::string(PH_TEST_DIR) + "/scripts/window/escape_visit.json", "--trace", trace},
                              dir.path(), XServer::get().environment());
    ASSERT_EQ(o.code, 0) << o.err;
    std::vector<std::string> scenes, closed;
    int closeClicks = 0;
    const std::string text = readBytes(trace);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        JsonValue e;
        JsonError err;
        ASSERT_TRUE(parseJson(std::string_view(text).substr(at, end - at), e, err)) << err.message;
        const std::string kind = e.find("event")->asString();
        if (kind == "scene") scenes.push_back(e.find("name")->asString());
        if (kind == "ad" && e.find("what")->asString() == "closed") closed.push_back(e.find("source")->asString());
        if (kind == "ui" && e.find("path")->asString() == "AdOverlay/Close") ++closeClicks;
        at = end + 1;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"GUI", "MM", "GP", "MM", "GUI"}));
    EXPECT_EQ(closeClicks, 3);
    // The second service's close went to the menu's placement, gone with "MM", so it
    // leaves no trace; the pause's and home's came from the SDK.
    EXPECT_EQ(closed, (std::vector<std::string>{"sdk", "sdk"}));
}

// Level 1 in the house, reached from the menu with levels open up to 7, played to its
// complete panel in the window, then home and out.
TEST(WindowWalkthrough, LevelOneInTheHouseFromTheMenuToItsCompletePanel) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_walkthrough"};
    const std::string trace = (dir.path() / "trace.jsonl").string();
    Outcome o = runPrankhouse({"--memory-store", "--store", "unlock=7", "--script",
                               std::string(PH_TEST_DIR) + "/scripts/window/house_level1.json", "--trace", trace},
                              dir.path(), XServer::get().environment());
    ASSERT_EQ(o.code, 0) << o.err;
    const std::string text = readBytes(trace);
    EXPECT_NE(text.find(R"("event":"sound","clip":"sounds/Complete")"), std::string::npos);
    EXPECT_NE(text.find(R"("event":"quit")"), std::string::npos);
}
