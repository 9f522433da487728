// The ad service and the second ads service's components, played headless on "MM"
// and on small scenes of the test's own: initialisation, interstitials from either
// source, the SDK's reward, and one ad service across visits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/interstitial_ad_example.h"
#include "frontend/monetisation_script.h"
#include "frontend/rewarded_ads_button.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "tests/support/game_run.h"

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

// The fallback's ready flags are statics: a run in this process starts without the
// last run's ads, as a fresh start of the game does.
void freshAdFlags() {
    InterstitialAdExample::isLoaded = false;
    RewardedAdsButton::isloaded = false;
}

std::vector<std::string> logLines(const GameRun& run) {
    std::vector<std::string> out;
    for (const JsonValue& e : run.events("log")) out.push_back(e.find("text")->asString());
    return out;
}

// "sdk interstitial loaded", ...: the ad events, in order.
std::vector<std::string> adEvents(const GameRun& run) {
    std::vector<std::string> out;
    for (const JsonValue& e : run.events("ad"))
        out.push_back(e.find("source")->asString() + " " + e.find("kind")->asString() + " " + e.find("what")->asString());
    return out;
}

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
        std::vector<std::string> lines, ads;
        for (const JsonValue& e : run.events())
            if (e.find("frame")->asNumber() >= 41) {
                const std::string ev = e.find("event")->asString();
                if (ev == "log") lines.push_back(e.find("text")->asString());
                if (ev == "ad")
                    ads.push_back(e.find("source")->asString() + " " + e.find("kind")->asString() + " " +
                                  e.find("what")->asString());
            }
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(ads, c.adsAfter) << c.name;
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
    int skipped = 0, sdkLoads = 0;
    for (const std::string& l : logLines(run)) skipped += l == "no GameManager.instance: the retry after the video is skipped";
    for (const std::string& a : adEvents(run)) sdkLoads += a == "sdk rewarded loaded";
    EXPECT_EQ(skipped, 50);
    EXPECT_EQ(sdkLoads, 51) << "the first load, then one after each reward";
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
    int sdkLoads = 0;
    for (const std::string& a : adEvents(run)) sdkLoads += a == "sdk interstitial loaded";
    EXPECT_EQ(sdkLoads, 2) << "the copy in \"GP\" loaded too";
}
