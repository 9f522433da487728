// The ad stand-ins seen from a headless run: the "ad" step (each viewer choice and the
// events it gives), "ads.showing", the --ads list and its faults, the ads settings in
// a settings file, and a seeded fill that repeats its trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/ads/ads_world.h"

namespace ph::test {
namespace {

// Plays short JSON scripts in a scene with a single AdCycler and compares the run's status,
// message, frame count and traced ad events with what is expected. An AdRun plays its whole script
// while it is constructed, so the code after it only reads results. A script step acts at a
// frame's input point and the callbacks it causes come later, which is why scripts let a frame
// pass before looking at the effects. Settings are checked as well, from a list and from a file,
// including that faulty ones are refused as a whole.
constexpr const char* kCyclerScene = R"({ "objects": [ { "name": "Service", "components": [ { "type": "AdCycler" } ] } ] })";

// One finished run. The world is given pointers to the content and the trace, so both are declared
// before it: members are destroyed in reverse order, and the world goes first.
struct AdRun {
    Content content;
    Trace trace;
    World world;
    HeadlessResult result;

    AdRun(const std::string& script, const std::string& ads = "") {
        // The trace and the scene source are set before runHeadless, which plays the script to its
        // end or to its first fault. A fault does not fail the test by itself; the caller has to
        // check result.status.
        world.setLogToStderr(false);
        world.setTrace(&trace);
        content.addScene("Menu", kCyclerScene, "Menu.json");
        world.setSceneSource(&content);
        HeadlessOptions o;
        o.scriptText = script;
        o.scriptName = "ads.json";
        o.ads = ads;
        result = runHeadless(world, o);
    }
    // The trace's ad events from `frame` on: "FRAME source.kind what".
    std::vector<std::string> events(uint64_t from = 0) const {
        // The bound is inclusive, so a test can leave out the loads of the early frames. A line
        // reads like "41 sdk.rewarded earned".
        std::vector<std::string> out;
        for (const JsonValue& e : traceEvents(trace, "ad"))
            if (e.find("frame")->asNumber() >= double(from))
                out.push_back(e.find("frame")->dump() + " " + e.find("source")->asString() + "." +
                              e.find("kind")->asString() + " " + e.find("what")->asString());
        return out;
    }
};

// Frame 40: everything has loaded (0.5 s, and the service's initialisation first); the
// game shows an ad by the AdCycler's turn, the viewer acts in that same frame, and the
// callbacks come at the next input step.
TEST(AdStep, EachViewerChoiceGivesItsEvents) {
    // The two sources end differently. An SDK rewarded ad watched through gives earned and then
    // closed, while the service gives one ending event. Closing a service rewarded ad early counts
    // as skipped, and skipping an SDK ad counts as closed. "earn" on an interstitial is not listed
    // because it is a script fault, covered in ItsFaults.
    struct Case {
        int turn;  // 0 sdk interstitial, 1 sdk rewarded, 2 service interstitial, 3 service rewarded
        const char* choice;
        std::vector<std::string> events;
    } cases[] = {
        {0, "close", {"41 sdk.interstitial shown", "41 sdk.interstitial closed"}},
        {0, "skip", {"41 sdk.interstitial shown", "41 sdk.interstitial closed"}},
        {0, "fail", {"41 sdk.interstitial shown", "41 sdk.interstitial show-failed"}},
        {1, "earn", {"41 sdk.rewarded shown", "41 sdk.rewarded earned", "41 sdk.rewarded closed"}},
        {1, "skip", {"41 sdk.rewarded shown", "41 sdk.rewarded closed"}},
        {1, "close", {"41 sdk.rewarded shown", "41 sdk.rewarded closed"}},
        {1, "fail", {"41 sdk.rewarded shown", "41 sdk.rewarded show-failed"}},
        {2, "close", {"41 service.interstitial shown", "41 service.interstitial closed"}},
        {2, "skip", {"41 service.interstitial shown", "41 service.interstitial skipped"}},
        {2, "fail", {"41 service.interstitial shown", "41 service.interstitial show-failed"}},
        {3, "earn", {"41 service.rewarded shown", "41 service.rewarded earned"}},
        {3, "skip", {"41 service.rewarded shown", "41 service.rewarded skipped"}},
        {3, "close", {"41 service.rewarded shown", "41 service.rewarded skipped"}},
        {3, "fail", {"41 service.rewarded shown", "41 service.rewarded show-failed"}},
    };
    // Indexed by Case::turn, so the order must match the turns; the script below also expects
    // these exact names from ads.showing.
    const char* names[] = {"sdk.interstitial", "sdk.rewarded", "service.interstitial", "service.rewarded"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(names[c.turn]) + " " + c.choice);
        // After 39 frames the call, the choice and the checks around them all happen in frame 40.
        // The ad is off the screen at once, but its events come in frame 41, so the last step runs
        // one more frame. events(40) then leaves out the loads.
        AdRun r(R"([ {"frames": 39},
                   {"expect": "ads.showing", "equals": "none"},
                   {"call": "AdCycler.Show", "args": [)" + std::to_string(c.turn) + R"(]},
                   {"expect": "ads.showing", "equals": ")" + names[c.turn] + R"("},
                   {"ad": ")" + c.choice + R"("},
                   {"expect": "ads.showing", "equals": "none"},
                   {"frames": 1} ])");
        ASSERT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
        EXPECT_EQ(r.events(40), c.events);
    }
}

TEST(AdStep, WaitsForAnAdToShow) {
    // The game shows the rewarded ad in the every-frame pass of frame 31, the frame its
    // load is reported; the step sees it at the next input point and watches it
    // through, and the reward reaches the game in that frame (after the step).
    AdRun r(R"([ {"set": "AdCycler.autoShow", "value": 1}, {"ad": "earn"},
               {"expect": "AdCycler.earned", "equals": 0}, {"frames": 1}, {"expect": "AdCycler.earned", "equals": 1} ])");
    ASSERT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
    // The service's loads come one frame after the SDK's, because its initialisation goes first.
    // They fall between the shown and the earned event of frame 32, so this list also pins the
    // order within that frame.
    EXPECT_EQ(r.events(), (std::vector<std::string>{"31 sdk.interstitial loaded", "31 sdk.rewarded loaded",
                                                    "32 sdk.rewarded shown", "32 service.interstitial loaded",
                                                    "32 service.rewarded loaded", "32 sdk.rewarded earned",
                                                    "32 sdk.rewarded closed"}));
}

TEST(AdStep, ItsFaults) {
    // message is a part of the expected text and frames is where the run stopped. A wait begun in
    // frame 1 with 0.5 s to go ends in frame 1 + 30 = 31; one begun in frame 40 with 1 s ends in
    // frame 100. An unknown choice or an unknown name in an expect stops the run at frame 0.
    struct Case {
        const char* script;
        const char* message;
        uint64_t frames;
    } cases[] = {
        {R"([{"ad": "close", "timeout": 0.5}])",
         "ads.json:1: ad close: timed out: no ad came on the screen in 0.5 s (unscaled); none has been shown in this run", 31},
        {R"([{"frames": 39}, {"call": "AdCycler.Show", "args": [0]}, {"ad": "close"}, {"ad": "skip", "timeout": 1}])",
         "timed out: no ad came on the screen in 1 s (unscaled); the last one shown was sdk.interstitial \"unit-i\" "
         "(frame 40)",
         100},
        {R"([{"frames": 39}, {"call": "AdCycler.Show", "args": [2]},
             {"ad": "earn"}])",
         "ads.json:2: ad earn: the ad on the screen is service.interstitial: an interstitial has no reward to earn", 40},
        {R"([{"ad": "watch"}])",
         "ads.json:1: ad takes what the viewer does with the ad on the screen: \"earn\", \"skip\", \"close\" or \"fail\"; "
         "got \"watch\"",
         0},
        {R"([{"expect": "ads.shown", "equals": 1}])", "ads.showing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        AdRun r(c.script);
        EXPECT_EQ(r.result.status, RunStatus::ScriptError);
        EXPECT_NE(r.result.message.find(c.message), std::string::npos) << r.result.message;
        EXPECT_EQ(r.result.frames, c.frames);
    }
}

TEST(AdStep, BadAdsListsStopTheRunBeforeItStarts) {
    // Each message is only the beginning of the expected one, since the list of keys that follows
    // can be long. The bounds are tried from both sides, and "inf" shows that a latency must be
    // finite even though it is not negative.
    struct Case {
        const char* list;
        const char* message;
    } cases[] = {
        {"sdk.fil=1", "--ads: unknown key \"sdk.fil\" (did you mean \"sdk.fill\"?) (keys: latency, sdk.fill, "},
        {"sdk.fill=1.5", "--ads: sdk.fill takes a number from 0 to 1, got \"1.5\""},
        {"service.rewarded.fill=-0.1", "--ads: service.rewarded.fill takes a number from 0 to 1, got \"-0.1\""},
        {"latency=-1", "--ads: latency takes a number >= 0, got \"-1\""},
        {"latency=inf", "--ads: latency takes a number >= 0, got \"inf\""},
        {"seed=often", "--ads: seed takes a whole number, got \"often\""},
        {"latency", "--ads: \"latency\" is not KEY=VALUE (keys: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        AdRun r("[]", c.list);
        EXPECT_EQ(r.result.status, RunStatus::Usage);
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(r.result.message.rfind(c.message, 0), 0u) << r.result.message;
        EXPECT_EQ(r.result.frames, 0u);
        EXPECT_TRUE(r.events().empty());
    }
    // Two faults in one list: checking goes on after the first, and a line break separates the
    // reports.
    AdRun two("[]", "sdk.fil=1,latency=-1");
    EXPECT_EQ(two.result.message.find('\n') != std::string::npos, true) << "each fault on its line: " << two.result.message;
}

TEST(AdStep, TheAdsSettingsInAFile) {
    Settings s;
    std::vector<std::string> errors;
    EXPECT_FALSE(s.apply("{\n  \"ads.latency\": 0.25,\n  \"ads.show.fail\": 2\n}", "settings.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "settings.json:3: setting \"ads.show.fail\" takes a number from 0 to 1, got 2");
    EXPECT_FALSE(s.isSet("ads.latency")) << "a faulty file changes nothing";
    ASSERT_TRUE(s.apply(R"({ "ads.latency": 0.25, "ads.service.fill": 0, "ads.service.interstitial.fill": 1 })",
                        "settings.json", errors));
    AdConfig c = AdConfig::from(s);
    EXPECT_EQ(c.latency, 0.25);
    // The most specific key wins: interstitials have their own fill of 1, rewarded ads fall back
    // to the service's 0, and the SDK, with nothing set, keeps the default of 1.
    EXPECT_EQ(c.fillOf(AdSource::Service, AdKind::Interstitial), 1);
    EXPECT_EQ(c.fillOf(AdSource::Service, AdKind::Rewarded), 0);
    EXPECT_EQ(c.fillOf(AdSource::Sdk, AdKind::Rewarded), 1);
    // The prefix "ads" turns the list's key latency into ads.latency, the setting the file gave as
    // 0.25, and the later value replaces it.
    ASSERT_TRUE(s.applyList("latency=0", "ads", "--ads", errors)) << "the list goes over the file";
    EXPECT_EQ(AdConfig::from(s).latency, 0);
}

TEST(AdStep, AFillBetweenNoneAndAllRepeatsWithItsSeed) {
    // Matching "load" keeps both outcomes, loaded and load-failed, and drops the other ad events.
    auto loads = [](const AdRun& r) {
        std::vector<std::string> out;
        for (const std::string& e : r.events())
            if (e.find("load") != std::string::npos) out.push_back(e);
        return out;
    };
    const std::string list = "sdk.fill=0.5,service.fill=0.5,seed=7";
    // Two separate worlds with the same list, so equal events mean that the draws depend on the
    // seed and not on anything left over from an earlier run.
    AdRun a("[{\"frames\": 40}]", list), b("[{\"frames\": 40}]", list);
    ASSERT_EQ(a.result.status, RunStatus::Ok) << a.result.message;
    EXPECT_EQ(loads(a).size(), 4u);
    EXPECT_EQ(a.events(), b.events()) << "a run repeats its trace";
    // Over many draws, both outcomes come up, and another seed gives another sequence.
    std::vector<std::string> outcomes[2];
    // The two groups use seeds 1000 to 1023 and 2000 to 2023. All are fixed, so the checks below
    // give the same answer each time even though they are about chance.
    for (int seed = 1; seed <= 2; ++seed)
        for (int i = 0; i < 24; ++i) {
            AdRun r("[{\"frames\": 40}]", "sdk.fill=0.5,service.fill=0.5,seed=" + std::to_string(seed * 1000 + i));
            // Cuts off the frame number, turning "31 sdk.rewarded loaded" into "sdk.rewarded
            // loaded", so the sequences can differ only by what was loaded or failed and not by
            // when.
            for (const std::string& e : loads(r)) outcomes[seed - 1].push_back(e.substr(e.find(' ') + 1));
        }
    auto count = [](const std::vector<std::string>& v, const char* what) {
        return std::count_if(v.begin(), v.end(), [&](const std::string& e) { return e.find(what) != std::string::npos; });
    };
    EXPECT_GT(count(outcomes[0], "load-failed"), 0);
    EXPECT_GT(count(outcomes[0], " loaded"), 0);
    // Compares the sequences in order, not the totals: two seeds groups with equally many failures
    // still count as different if the failures fall elsewhere.
    EXPECT_NE(outcomes[0], outcomes[1]);
}

}  // namespace
}  // namespace ph::test
