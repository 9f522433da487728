// The menu and a level's briefing in the real window, under Xvfb: a new player clicks
// through the privacy notice, level select and into level 0's briefing and back, with
// the click sounds and the music; and into the escape mode and back, closing its ads.
// Skips, saying so, where no X server can start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/json.h"
#include "tests/platform/window/x_server.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

using namespace ph;
using namespace ph::test;

TEST(WindowWalkthrough, ANewPlayerClicksThroughTheMenuIntoABriefingAndBack) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_walkthrough"};
    const std::string trace = (dir.path() / "trace.jsonl").string();
    Outcome o = runPrankhouse({"--memory-store", "--script", std::string(PH_TEST_DIR) + "/scripts/window/first_visit.json",
                               "--trace", trace},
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
        if (kind == "sound" && e.find("clip")->asString() == "sounds/MenuMusic") ++music;
        if (kind == "quit") ++quits;
        at = end + 1;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"GUI", "GamePlay", "GUI"}));
    // Accept, play, back, play, level 0, the level's Play, Pause and Home, exit, no, exit, yes.
    EXPECT_EQ(clicks, 12);
    EXPECT_EQ(music, 2);  // on acceptance, and again on coming back
    EXPECT_EQ(quits, 1);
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
