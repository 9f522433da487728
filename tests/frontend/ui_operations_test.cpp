// The main menu's operations, one by one, on a small menu whose panels log when they
// are switched: the click sound comes first, then the panels, the saved keys, the link
// or the quit, in that order. And the nine advertising handlers' log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

// Logs each switch of its object: "NAME on", "NAME off".
class PanelRecorder : public Component {
public:
    void onEnable() override { log(object().name() + " on"); }
    void onDisable() override { log(object().name() + " off"); }
};
PH_COMPONENT(PanelRecorder);

const char* kMenu = R"({ "objects": [
  { "name": "Menu", "components": [
      { "type": "UI", "PrivacyPanel": "PrivacyPanel", "MainMenu": "MainMenu", "ExitPanel": "ExitPanel",
        "LevelSelection": "LevelSelection", "Loading": "Loading", "MainMenuSFX": "MainMenuSFX",
        "LevelLocks": ["Lock0", "Lock1"], "Click": "sounds/Click" },
      { "type": "AudioSource" } ] },
  { "name": "PrivacyPanel", "components": [ { "type": "PanelRecorder" } ] },
  { "name": "MainMenu", "components": [ { "type": "PanelRecorder" } ] },
  { "name": "ExitPanel", "active": false, "components": [ { "type": "PanelRecorder" } ] },
  { "name": "LevelSelection", "active": false, "components": [ { "type": "PanelRecorder" } ] },
  { "name": "Loading", "active": false, "components": [ { "type": "PanelRecorder" } ] },
  { "name": "MainMenuSFX", "active": false, "components": [ { "type": "PanelRecorder" } ] },
  { "name": "Lock0" }, { "name": "Lock1" } ] })";

// The shipped content (its sounds, its "GamePlay") with the small menu added.
Content& menuContent() { return shippedContentWith("SmallMenu", kMenu); }

// What happened in `frame`, in order: sounds, log lines, store writes, links, quits.
std::vector<std::string> happenings(const GameRun& run, int frame) {
    std::vector<std::string> out;
    for (auto& e : run.events()) {
        if (int(e.find("frame")->asNumber()) != frame) continue;
        const std::string kind = e.find("event")->asString();
        if (kind == "sound") out.push_back("sound " + e.find("clip")->asString());
        else if (kind == "log") out.push_back(e.find("text")->asString());
        else if (kind == "store") out.push_back("store " + e.find("key")->asString() + "=" + e.find("value")->dump());
        else if (kind == "url") out.push_back("url " + e.find("url")->asString());
        else if (kind == "quit") out.push_back("quit");
    }
    return out;
}

}  // namespace

TEST(UIOperations, TheClickSoundComesFirstThenWhatTheButtonDoes) {
    using L = std::vector<std::string>;
    const std::string click = "sound sounds/Click";
    struct Row {
        const char* call;  // the step at frame 2
        L then;            // after the click sound
        const char* before = "";  // steps at frame 1 that set the panels up
    };
    const char* onExitPanel =
        R"({"set": "path:ExitPanel.active", "value": true}, {"set": "path:MainMenu.active", "value": false},)";
    const char* onLevelSelect =
        R"({"set": "path:LevelSelection.active", "value": true}, {"set": "path:MainMenu.active", "value": false},)";
    const Row rows[] = {
        {R"({"call": "UI.OnAccept"})", {"PrivacyPanel off", "store PP=1", "MainMenuSFX on"}},
        {R"({"call": "UI.OnPlay"})", {"MainMenu off", "LevelSelection on"}},
        {R"({"call": "UI.OnPrivacy"})",
         {"url https://prankhouse.example/privacy", "openUrl: https://prankhouse.example/privacy (not opened: no window)"}},
        {R"({"call": "UI.OnMoreGames"})",
         {"url https://play.google.com/store/apps/developer?id=Prank+House",
          "openUrl: https://play.google.com/store/apps/developer?id=Prank+House (not opened: no window)"}},
        {R"({"call": "UI.OnRateUs"})",
         {"url https://play.google.com/store/apps/details?id=com.prankhouse.game",
          "openUrl: https://play.google.com/store/apps/details?id=com.prankhouse.game (not opened: no window)"}},
        {R"({"call": "UI.OnExit"})", {"ExitPanel on", "MainMenu off"}},
        {R"({"call": "UI.OnYes"})", {"quit", "quit requested in frame 2: the run ends; the script had run out"}},
        {R"({"call": "UI.OnNo"})", {"MainMenu on", "ExitPanel off"}, onExitPanel},
        {R"({"call": "UI.OnLevelSelectBack"})", {"LevelSelection off", "MainMenu on"}, onLevelSelect},
        // The overlay is up until "GamePlay" replaces the menu at the end of the frame.
        {R"({"call": "UI.OnSelectLevel", "args": [4]})",
         {"store Level=4", "Loading on", "PrivacyPanel off", "MainMenu off", "Loading off"}},
    };
    for (const Row& r : rows) {
        GameRun run({.script = std::string("[") + r.before + R"({"frames": 1}, )" + r.call + "]", .scene = "SmallMenu",
                     .source = &menuContent()});
        ASSERT_TRUE(run.ok()) << r.call << ": " << run.why();
        L want{click};
        want.insert(want.end(), r.then.begin(), r.then.end());
        EXPECT_EQ(happenings(run, 2), want) << r.call;
    }
}

// A link that is not http: or https: is refused by the opener: the button only clicks.
TEST(UIOperations, ALinkThatIsNotHttpOnlyClicks) {
    GameRun run({.script = R"([{"frames": 1}, {"call": "UI.OnPrivacy"}, {"call": "UI.OnRateUs"}])",
                 .scene = "SmallMenu",
                 .source = &menuContent(),
                 .settings = R"s({"links.privacy": "file:///etc/passwd", "links.rateUs": "javascript:alert(1)"})s"});
    ASSERT_TRUE(run.ok()) << run.why();
    auto seen = happenings(run, 2);
    ASSERT_EQ(seen.size(), 4u) << joinedLines(seen);
    EXPECT_EQ(seen[0], "sound sounds/Click");
    EXPECT_TRUE(seen[1].starts_with("openUrl: refused \"file:///etc/passwd\"")) << seen[1];
    EXPECT_EQ(seen[2], "sound sounds/Click");
    EXPECT_TRUE(seen[3].starts_with("openUrl: refused \"javascript:alert(1)\"")) << seen[3];
    EXPECT_TRUE(run.events("url").empty());
}

TEST(UIOperations, TheAdvertisingHandlersEachWriteTheirLine) {
    const std::pair<const char*, const char*> rows[] = {
        {"onBannerAdShown", "onBannerAdShown called"},
        {"onBannerAdFailToShow", "onBannerAdFailToShow called"},
        {"onBannerAdClick", "onBannerAdClick called"},
        {"onBannerAdRefresh", "onBannerAdRefresh called"},
        {"onAdsInitialization", "onAdsInitialization called"},
        {"onInterstitialAdShown", "onInterstitialAdShownEvent called"},
        {"onInterstitialAdFailedToShow", "onInterstitialAdFailedToShowEvent called"},
        {"onInterstitialAdFailedToShown", "onInterstitialAdFailedToShowEvent called"},
        {"onInterstitialAdClicked", "oonInterstitialAdClickedEvent called"},
    };
    for (auto [op, line] : rows) {
        GameRun run({.script = std::string(R"([{"frames": 1}, {"call": "UI.)") + op + R"("}])", .scene = "SmallMenu",
                     .source = &menuContent()});
        ASSERT_TRUE(run.ok()) << op << ": " << run.why();
        EXPECT_EQ(happenings(run, 2), std::vector<std::string>{line}) << op;
    }
}
