// The ad service and the second ads service's components, played headless on "MM"
// and on small scenes of the test's own: initialisation, interstitials from either
// source, the SDK's reward, and one ad service across visits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/monetisation_script.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "tests/frontend/ad_runs.h"

using namespace ph;
using namespace ph::test;

namespace {

// Stops the game as a pause panel does: time scale 0 and every sound paused.
class Freezer : public Component {
public:
    void Freeze() {
        world().setTimeScale(0);
        if (auto* audio = world().service<Audio>()) audio->setPaused(true);
    }
};
PH_COMPONENT(Freezer, PH_OP(Freeze));

// A scene with the ad service and what `extra` adds (objects, after a comma).
std::string adScene(const std::string& adsComponents, const std::string& extra = "") {
    return R"({ "objects": [
  { "name": "Monetisation", "components": [ { "type": "MonetisationScript" } ] },
  { "name": "Ads", "components": [ )" + adsComponents + R"( ] },
  { "name": "Freezer", "components": [ { "type": "Freezer" } ] })" + extra + R"( ] })";
}

const char* kAllThree = R"({ "type": "InterstitialAdExample" }, { "type": "RewardedAdsButton" },
    { "type": "AdsInitializer", "GameId": "42" })";

}  // namespace

// Both loads are asked for once the service is up; without a rewarded placement, with
// an empty game id or with nothing to fill, the lines say so.
TEST(AdService, InitialisationLoadsBothPlacementsOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::string scene;
        std::string settings;
        std::vector<std::string> lines;
    } cases[] = {
        {"all three", kAllThree, "",
         {"Ads initialization complete", "Loading Ad: Interstitial_Android", "Loading rewarded Ad: Rewarded_Android",
          "ad Loaded"}},
        {"no RewardedAdsButton",
         R"({ "type": "InterstitialAdExample" }, { "type": "AdsInitializer", "GameId": "42" })", "",
         {"Ads initialization complete", "Loading Ad: Interstitial_Android", "this Reference is NULL"}},
        {"no InterstitialAdExample", R"({ "type": "RewardedAdsButton" }, { "type": "AdsInitializer", "GameId": "42" })",
         "",
         {"Ads initialization complete",
          "no InterstitialAdExample in this scene: the fallback interstitial is not loaded",
          "Loading rewarded Ad: Rewarded_Android", "ad Loaded"}},
        {"empty GameId",
         R"({ "type": "InterstitialAdExample" }, { "type": "RewardedAdsButton" }, { "type": "AdsInitializer" })", "",
         {"Ads initialization failed: INVALID_ARGUMENT - the game id is empty"}},
        {"nothing fills", kAllThree, R"({"ads.service.fill": 0})",
         {"Ads initialization complete", "Loading Ad: Interstitial_Android", "Loading rewarded Ad: Rewarded_Android",
          "Error loading Ad Unit: Interstitial_Android - NO_FILL - no ad to fill placement Interstitial_Android",
          "Error loading Ad Unit Rewarded_Android: NO_FILL - no ad to fill placement Rewarded_Android"}},
    };
    for (const Case& c : cases) {
        freshAdFlags();
        Content& content = shippedContentWith(std::string("Init ") + c.name, adScene(c.scene).c_str());
        GameRun run({.script = R"([{"frames": 40}])", .scene = std::string("Init ") + c.name, .source = &content,
                     .settings = c.settings});
        ASSERT_TRUE(run.ok()) << c.name << ": " << run.why();
        EXPECT_EQ(logLines(run), c.lines) << c.name;
    }
}

// ShowInterstitial: the SDK's when it has one (closed, it is destroyed and a fresh one
// loads), else the fallback's (which loads the next at once), else nothing.
TEST(AdService, AnInterstitialComesFromTheSdkThenTheFallbackThenNowhere) {
    struct Case {
        const char* name;
        std::string settings;
        std::string showing;               // ads.showing after the call
        const char* fallbackReady;         // InterstitialAdExample.isLoaded after the call
        std::vector<std::string> lines;    // log lines from the call on
        std::vector<std::string> adsAfter;  // ad events from the call on
    } cases[] = {
        {"sdk ready", "", "sdk.interstitial", "true", {},
         {"sdk interstitial shown", "sdk interstitial closed", "sdk interstitial loaded"}},
        {"sdk empty", R"({"ads.sdk.interstitial.fill": 0})", "service.interstitial", "false",
         {"Showing Ad: Interstitial_Android", "Loading Ad: Interstitial_Android"},
         {"service interstitial shown", "service interstitial closed", "service interstitial loaded"}},
        {"nothing ready", R"({"ads.sdk.interstitial.fill": 0, "ads.service.interstitial.fill": 0})", "none", "false", {}, {}},
    };
    for (const Case& c : cases) {
        freshAdFlags();
        GameRun run({.script = std::string(R"([
            {"frames": 40},
            {"call": "MonetisationScript.ShowInterstitial"},
            {"expect": "InterstitialAdExample.isLoaded", "equals": )") + c.fallbackReady + R"(},
            {"frames": 1},
            {"expect": "ads.showing", "equals": ")" + c.showing + R"("},
            )" + (c.showing == "none" ? "" : R"({"ad": "close"}, {"frames": 31},
            {"expect": "ads.showing", "equals": "none"},)") + R"(
            {"frames": 1}
        ])", .scene = "MM", .settings = c.settings});
        ASSERT_TRUE(run.ok()) << c.name << ": " << run.why();
        EXPECT_EQ(logLines(run, 41), c.lines) << c.name;
        EXPECT_EQ(adEvents(run, 41), c.adsAfter) << c.name;
    }
}

// The SDK's reward restores the game a pause froze, and a fresh rewarded ad loads; with
// no escape level here the retry is skipped with its one line. Fifty rewards later the
// SDK holds only the ad service's two ad objects.
TEST(AdService, TheSdksRewardUnfreezesTheGameReloadsAndLeavesTwoAdObjects) {
    freshAdFlags();
    Content& content = shippedContentWith("Reward", adScene(kAllThree).c_str());
    std::string script = R"([
        {"frames": 40},
        {"call": "Freezer.Freeze"},
        {"expect": "time.scale", "equals": 0},
        {"expect": "audio.paused", "equals": true},
        {"call": "MonetisationScript.showRewarded"},
        {"frames": 1},
        {"expect": "ads.showing", "equals": "sdk.rewarded"},
        {"ad": "earn"},
        {"frames": 1},
        {"expect": "time.scale", "equals": 1},
        {"expect": "audio.paused", "equals": false},
    )";
    for (int k = 1; k < 50; ++k)
        script += R"({"frames": 31}, {"call": "MonetisationScript.showRewarded"}, {"frames": 1}, {"ad": "earn"}, {"frames": 1},)";
    script += R"({"frames": 31}])";
    GameRun run({.script = script, .scene = "Reward", .source = &content});
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(countOf(logLines(run), "no GameManager.instance: the retry after the video is skipped"), 50);
    EXPECT_EQ(countOf(adEvents(run), "sdk rewarded loaded"), 51) << "the first load, then one after each reward";
    EXPECT_EQ(run.world.service<Ads>()->sdk().adsAlive(), 2u);
}

// "GP" after "MM": its own ad service goes at the end of its first frame, after its
// initialisation and loads; the one from "MM" stays the ad service.
TEST(AdService, OneAdServiceTheFirstLastsAcrossScenes) {
    freshAdFlags();
    GameRun run({.script = R"([
        {"frames": 40},
        {"load": "GP"},
        {"frames": 40}
    ])", .scene = "MM"});
    ASSERT_TRUE(run.ok()) << run.why();
    std::vector<Component*> services = run.world.componentsOfClass("MonetisationScript");
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(MonetisationScript::instancee.get(), services[0]);
    EXPECT_EQ(countOf(adEvents(run), "sdk interstitial loaded"), 2) << "the copy in \"GP\" loaded too";
}

// A fallback video left ready by a scene that is gone, in a scene without its
// placement: it is not shown, one line says so, and the player continues.
TEST(AdService, AReadyFallbackVideoWithoutItsPlacementHereGrantsTheContinue) {
    freshAdFlags();
    Content& content = shippedContentWith("NoRewarded", adScene(R"({ "type": "InterstitialAdExample" })").c_str());
    GameRun run({.script = R"([
        {"frames": 40},
        {"set": "RewardedAdsButton.isloaded", "value": true},
        {"call": "MonetisationScript.showRewarded"},
        {"frames": 1},
        {"expect": "ads.showing", "equals": "none"}
    ])", .scene = "NoRewarded", .source = &content, .settings = R"({"ads.sdk.rewarded.fill": 0})"});
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(logLines(run, 41), (std::vector<std::string>{
                                      "no RewardedAdsButton in this scene: the fallback video is not shown",
                                      "no GameManager.instance: the retry after the video is skipped"}));
}
