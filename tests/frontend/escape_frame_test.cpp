// The escape level's frame "GP" played headless: its state at load, the caught
// player's video from either source or none, pause, home and restart, and the one ad
// service across "GP", "MM" and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escape/game_manager.h"
#include "frontend/monetisation_script.h"
#include "tests/frontend/ad_runs.h"

using namespace ph;
using namespace ph::test;

namespace {

// Caught, 40 frames in (every ad loaded, or failed to), the game frozen as the catch
// leaves it, and the video offer up.
const char* kCaught = R"(
    {"frames": 40},
    {"set": "GameManager.isGameOver", "value": true},
    {"set": "time.scale", "value": 0},
    {"set": "path:Canvas/WatchVideo.active", "value": true},
    {"click": "Canvas/WatchVideo/Box/Watch"},)";

}  // namespace

TEST(EscapeFrame, AtLoadEveryPanelAndOfferedButtonIsOffAndTheHudStartsFirst) {
    freshAdFlags();
    std::string expects;
    for (const char* off : {"WatchVideo", "NoAds", "Complete", "Fail", "TimeOver", "PausePanel", "Loading", "TaskComplete",
                            "StoneParent", "EnemyDown", "SlingShotPickup", "PlayerControls/Take", "PlayerControls/Use",
                            "PlayerControls/Stone", "PlayerControls/SlingShot", "PlayerControls/Fire"})
        expects += std::string(R"({"expect": "path:Canvas/)") + off + R"(.active", "equals": false},)";
    GameRun run({.script = "[" + expects + R"(
        {"expect": "path:Canvas/PlayerControls.active", "equals": true},
        {"expect": "Image@Canvas/Blood.enabled", "equals": false},
        {"expect": "Label@Canvas/TimeUp.enabled", "equals": false},
        {"expect": "tag:Player.name", "equals": "Player"},
        {"expect": "tag:MainCamera.name", "equals": "Camera"},
        {"expect": "FirstPersonController.controls", "equals": true},
        {"expect": "RigidBody@Player.isKinematic", "equals": false},
        {"expect": "GameManager.GhostAttackSound", "equals": "sounds/Attack"},
        {"expect": "TimeController.timeToCompleteLevel", "equals": 300, "within": 0.1},
        {"expect": "UIManager.enabled", "equals": true},
        {"expect": "PlayerHandler.enabled", "equals": true},
        {"expect": "MuteBackgroundMusic.enabled", "equals": true},
        {"expect": "SlingShotMovement.enabled", "equals": true},
        {"expect": "MonetisationScript.enabled", "equals": true},
        {"expect": "time.scale", "equals": 1}
    ])", .scene = "GP"});
    ASSERT_TRUE(run.ok()) << run.why();
    // The HUD is made, and so starts, before the manager, which reads it at its start.
    const std::vector<Component*> huds = run.world.componentsOfClass("UIManager");
    const std::vector<Component*> managers = run.world.componentsOfClass("GameManager");
    ASSERT_EQ(huds.size(), 1u);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_LT(huds[0]->creationOrder(), managers[0]->creationOrder());
    for (const char* cls : {"TimeController", "PlayerHandler", "MuteBackgroundMusic", "SlingShotMovement",
                            "FirstPersonController", "InterstitialAdExample", "RewardedAdsButton", "AdsInitializer"})
        EXPECT_EQ(run.world.componentsOfClass(cls).size(), 1u) << cls;
    EXPECT_TRUE(run.events("error").empty());
}

// The video offer's button, caught and frozen: a reward lets the player go on; only the
// SDK's restores the time scale. Each row names what follows the press, then what the
// run shows at its end.
TEST(EscapeFrame, TheCaughtPlayersVideoComesFromTheSdkTheFallbackOrNowhere) {
    struct Case {
        const char* name;
        std::string settings;
        std::string after;    // steps after the press
        bool gameOver;        // GameManager.isGameOver at the end
        double scale;         // time.scale at the end
        int sdkRewardedLoads;
        int fallbackRewardedLoads;  // "Loading rewarded Ad: Rewarded_Android"
    } cases[] = {
        {"both empty", R"({"ads.sdk.rewarded.fill": 0, "ads.service.rewarded.fill": 0})",
         R"({"expect": "GameManager.isGameOver", "equals": false}, {"frames": 1},
            {"expect": "ads.showing", "equals": "none"})",
         false, 0, 1, 1},
        {"sdk earned", "",
         R"({"frames": 1}, {"expect": "ads.showing", "equals": "sdk.rewarded"}, {"ad": "earn"}, {"frames": 1},
            {"expect": "GameManager.isGameOver", "equals": false}, {"frames": 40})",
         false, 1, 2, 1},
        {"service earned", R"({"ads.sdk.rewarded.fill": 0})",
         R"({"expect": "RewardedAdsButton.isloaded", "equals": false},
            {"frames": 1}, {"expect": "ads.showing", "equals": "service.rewarded"}, {"ad": "earn"}, {"frames": 1},
            {"expect": "GameManager.isGameOver", "equals": false}, {"frames": 40},
            {"expect": "RewardedAdsButton.isloaded", "equals": true})",
         false, 0, 1, 2},
        {"service skipped", R"({"ads.sdk.rewarded.fill": 0})",
         R"({"frames": 1}, {"ad": "skip"}, {"frames": 40},
            {"expect": "GameManager.isGameOver", "equals": true},
            {"expect": "RewardedAdsButton.isloaded", "equals": false},
            {"click": "Canvas/WatchVideo/Box/Watch"},
            {"expect": "GameManager.isGameOver", "equals": false},
            {"frames": 1}, {"expect": "ads.showing", "equals": "none"})",
         false, 0, 1, 1},
        {"service completed for another placement", R"({"ads.sdk.rewarded.fill": 0})",
         R"({"set": "RewardedAdsButton._adUnitId", "value": "Rewarded_Elsewhere"},
            {"frames": 1}, {"ad": "earn"}, {"frames": 40},
            {"expect": "RewardedAdsButton.isloaded", "equals": false})",
         true, 0, 1, 1},
        {"sdk failed to show", R"({"ads.show.fail": 1})",
         R"({"frames": 40}, {"expect": "ads.showing", "equals": "none"})", true, 0, 1, 1},
    };
    for (const Case& c : cases) {
        freshAdFlags();
        GameRun run({.script = std::string("[") + kCaught + c.after + "]", .scene = "GP", .settings = c.settings});
        ASSERT_TRUE(run.ok()) << c.name << ": " << run.why();
        const GameManager* gm = nullptr;
        for (Component* comp : run.world.componentsOfClass("GameManager")) gm = static_cast<const GameManager*>(comp);
        ASSERT_NE(gm, nullptr) << c.name;
        EXPECT_EQ(gm->isGameOver, c.gameOver) << c.name;
        EXPECT_EQ(run.world.time().scale, c.scale) << c.name;
        // Asked for: filled or not.
        const std::vector<std::string> ads = adEvents(run);
        EXPECT_EQ(countOf(ads, "sdk rewarded loaded") + countOf(ads, "sdk rewarded load-failed"), c.sdkRewardedLoads)
            << c.name;
        EXPECT_EQ(countOf(logLines(run), "Loading rewarded Ad: Rewarded_Android"), c.fallbackRewardedLoads) << c.name;
    }
}

// Pause puts a test interstitial over the pause panel; Restart loads "GP" afresh with
// the fallback's interstitial (the SDK's next is still loading), Home reaches "MM"
// running.
TEST(EscapeFrame, PauseShowsAnInterstitialHomeReachesTheMenuRestartReloads) {
    freshAdFlags();
    GameRun run({.script = R"([
        {"frames": 40},
        {"click": "Canvas/Pause"},
        {"expect": "time.scale", "equals": 0},
        {"expect": "path:Canvas/PausePanel.active", "equals": true},
        {"frames": 1},
        {"expect": "ads.showing", "equals": "sdk.interstitial"},
        {"ad": "close"},
        {"frames": 1},
        {"click": "Canvas/PausePanel/Box/Restart"},
        {"expect": "time.scale", "equals": 1},
        {"expect": "path:Canvas/Loading.active", "equals": true},
        {"frames": 3},
        {"expect": "scene.name", "equals": "GP"},
        {"expect": "path:Canvas/PausePanel.active", "equals": false},
        {"expect": "ads.showing", "equals": "service.interstitial"},
        {"ad": "close"},
        {"frames": 1},
        {"set": "path:Canvas/Fail.active", "value": true},
        {"click": "Canvas/Fail/Box/Home"},
        {"frames": 3},
        {"expect": "scene.name", "equals": "MM"},
        {"expect": "time.scale", "equals": 1}
    ])", .scene = "GP"});
    ASSERT_TRUE(run.ok()) << run.why();
    std::vector<std::string> scenes;
    for (const JsonValue& e : run.events("scene")) scenes.push_back(e.find("name")->asString());
    EXPECT_EQ(scenes, (std::vector<std::string>{"GP", "GP", "MM"}));
}

// "GP" first, then Home, "MM" and play again: the ad service that started in the first
// "GP" stays the only one; a reward that comes after Home finds no escape level and
// says so in one line.
TEST(EscapeFrame, OneAdServiceAcrossGPHomeAndPlayAndARewardAfterHomeIsOneLine) {
    freshAdFlags();
    GameRun run({.script = R"([
        {"frames": 40},
        {"set": "path:Canvas/WatchVideo.active", "value": true},
        {"click": "Canvas/WatchVideo/Box/Watch"},
        {"call": "UIManager.Home"},
        {"frames": 3},
        {"expect": "scene.name", "equals": "MM"},
        {"expect": "ads.showing", "equals": "sdk.rewarded"},
        {"ad": "earn"},
        {"frames": 40},
        {"click": "Canvas/Play"},
        {"frames": 3},
        {"expect": "scene.name", "equals": "GP"},
        {"ad": "close"},
        {"frames": 40}
    ])", .scene = "GP"});
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(countOf(logLines(run), "no GameManager.instance: the retry after the video is skipped"), 1);
    std::vector<Component*> services = run.world.componentsOfClass("MonetisationScript");
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(MonetisationScript::instancee.get(), services[0]);
    // The first one began loading in frame 1; the copies in "MM" and the second "GP"
    // loaded once each too, then went.
    EXPECT_EQ(countOf(adEvents(run), "sdk interstitial loaded"), 3);
}
