// What each source reports, and when: at the input step of the frame the latency (or
// the next frame) brings, in order, on the main thread; also at time scale 0. One
// table per source; each row is a short plan of what the game and the viewer do in
// which frame, and the trace's ad events and the listeners' callbacks it must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/service.h"
#include "tests/platform/ads/ads_world.h"

namespace ph::test {
namespace {

using Lines = std::vector<std::string>;
using Plan = std::vector<std::pair<uint64_t, std::function<void(AdWorld&)>>>;

// One row of a table. Both expected lists are compared whole and in order, so an event too many,
// one missing or two swapped fail the row as much as a wrong frame does.
struct Case {
    const char* name;
    // Empty keeps the defaults, such as the 0.5 s latency; AdWorld applies a list only when there
    // is one, and a list it cannot apply fails the test.
    std::string ads;  // the --ads list
    // Actions by frame. Entries with the same frame run in the order written, because AdWorld::at
    // appends them to that frame's list.
    Plan plan;
    // The frame the world is stepped to. It lies past the last expected event so that a late extra
    // one would be caught: the rewarded ad skipped in frame 100 runs on to 400, well beyond frame
    // 332, where it would have earned had it played to its end.
    uint64_t frames;
    // As AdWorld::adEvents writes them: "FRAME source.kind id what".
    Lines events;     // the trace's ad events
    // Often fewer than the events, since a probe hears just what it subscribed to: SdkProbe takes
    // an interstitial's close and a rewarded ad's reward and show failure, so loads and shows of
    // the SDK's ads appear in the trace alone.
    Lines callbacks;  // what the listeners heard
};

// Plays one row in a world of its own and compares what the trace and the listeners recorded. The
// checks are EXPECTs, so a row that fails one of them still makes the others, and the rows after
// it still run.
void run(const Case& c) {
    SCOPED_TRACE(c.name);
    // A fresh world for each row: its constructor also resets the shared adLog(), so no callback
    // or phase is carried over from the row before.
    AdWorld w(c.ads);
    // The plan is filled before the first step, since actions are looked up by frame number as the
    // input handler runs. The action is copied into the closure, while the world is held by
    // reference, which is sound because the plan belongs to that same world.
    for (auto& [frame, fn] : c.plan) w.at(frame, [&w, fn] { fn(w); });
    w.runTo(c.frames);
    EXPECT_EQ(w.adEvents(), c.events);
    EXPECT_EQ(w.callbacks(), c.callbacks);
    // noteCallback puts a callback here when it comes from another thread or while the phase is
    // not "input". Comparing with an empty list, rather than testing empty(), prints the offending
    // lines with their phase.
    EXPECT_EQ(adLog().misplaced, Lines{}) << "every callback on the main thread, at the input step";
}

// Makes a plan action of a viewer's choice. The choice is captured by value because the action
// runs long after this function has returned. AdWorld::view expects the choice to be accepted, so
// a row that places it in a frame where it is refused fails there too.
auto view(AdViewerChoice choice) {
    return [choice](AdWorld& w) { w.view(choice); };
}
// Stops scaled time for the rest of the row. The paused rows expect the same frames as the
// unpaused ones, which shows that latency and an ad's length do not follow the time scale.
auto pause = [](AdWorld& w) { w.world.setTimeScale(0); };

// At 60 fps frame F begins at F/60 s. A load asked for in frame 1 with the default
// latency of 0.5 s is due at 31/60 s: frame 31. A show in frame 32 starts in frame 33;
// a rewarded ad shown in frame 32 ends 5 s later, in frame 332. What the viewer does
// at a frame's input point is reported in that frame.
TEST(AdCallbacks, AdvertisingSdk) {
    // The load actions create the ad objects that showI and showR dereference, so a plan must load
    // a kind before it shows it. The load need not succeed: with no fill the object still exists
    // and its show fails.
    auto loadI = [](AdWorld& w) { w.sdkProbe().loadInterstitial(); };
    auto loadR = [](AdWorld& w) { w.sdkProbe().loadRewarded(); };
    auto showI = [](AdWorld& w) { w.sdkProbe().interstitial->show(); };
    auto showR = [](AdWorld& w) { w.sdkProbe().rewarded->show(); };
    // The row with latency 0 shows the order inside a frame. The load of frame 1 is reported in
    // frame 2, but the plan's actions run before the services' input hooks, so the show asked for
    // in frame 2 still finds nothing loaded and fails in frame 3. The show of frame 3 succeeds in
    // frame 4, so a show refused that way does not use the ad up, unlike the injected failure,
    // after which the next show finds the ad not loaded.
    const Case cases[] = {
        {"an interstitial loads, shows and is closed", "", {{1, loadI}, {32, showI}, {40, view(AdViewerChoice::Close)}}, 45,
         {"31 sdk.interstitial unit-i loaded", "33 sdk.interstitial unit-i shown", "40 sdk.interstitial unit-i closed"},
         {"40 closed"}},
        {"a rewarded ad watched to its end earns, then closes", "", {{1, loadR}, {32, showR}}, 340,
         {"31 sdk.rewarded unit-r loaded", "33 sdk.rewarded unit-r shown", "332 sdk.rewarded unit-r earned",
          "332 sdk.rewarded unit-r closed"},
         {"332 earned reward"}},
        {"the same at time scale 0", "", {{1, pause}, {1, loadR}, {32, showR}}, 340,
         {"31 sdk.rewarded unit-r loaded", "33 sdk.rewarded unit-r shown", "332 sdk.rewarded unit-r earned",
          "332 sdk.rewarded unit-r closed"},
         {"332 earned reward"}},
        {"earned at once by the viewer", "", {{1, loadR}, {32, showR}, {50, view(AdViewerChoice::Earn)}}, 60,
         {"31 sdk.rewarded unit-r loaded", "33 sdk.rewarded unit-r shown", "50 sdk.rewarded unit-r earned",
          "50 sdk.rewarded unit-r closed"},
         {"50 earned reward"}},
        {"a rewarded ad closed early earns nothing", "", {{1, loadR}, {32, showR}, {100, view(AdViewerChoice::Skip)}}, 400,
         {"31 sdk.rewarded unit-r loaded", "33 sdk.rewarded unit-r shown", "100 sdk.rewarded unit-r closed"}, {}},
        {"an ad that stops playing", "", {{1, loadR}, {32, showR}, {50, view(AdViewerChoice::Fail)}}, 60,
         {"31 sdk.rewarded unit-r loaded", "33 sdk.rewarded unit-r shown", "50 sdk.rewarded unit-r show-failed"},
         {"50 failed to show: the ad stopped playing"}},
        {"no fill: nothing loads, and showing fails", "sdk.fill=0", {{1, loadI}, {1, loadR}, {32, showI}, {32, showR}}, 40,
         {"31 sdk.interstitial unit-i load-failed", "31 sdk.rewarded unit-r load-failed",
          "33 sdk.interstitial unit-i show-failed", "33 sdk.rewarded unit-r show-failed"},
         {"33 failed to show: the ad is not loaded"}},
        {"a kind's own fill goes before its source's", "sdk.fill=0,sdk.rewarded.fill=1", {{1, loadI}, {1, loadR}}, 40,
         {"31 sdk.interstitial unit-i load-failed", "31 sdk.rewarded unit-r loaded"}, {}},
        {"an injected show failure uses the ad up", "show.fail=1", {{1, loadR}, {32, showR}, {40, showR}}, 45,
         {"31 sdk.rewarded unit-r loaded", "33 sdk.rewarded unit-r show-failed", "41 sdk.rewarded unit-r show-failed"},
         {"33 failed to show: the ad failed to show", "41 failed to show: the ad is not loaded"}},
        {"showing while another ad is on the screen fails", "", {{1, loadI}, {1, loadR}, {32, showI}, {32, showR}}, 40,
         {"31 sdk.interstitial unit-i loaded", "31 sdk.rewarded unit-r loaded", "33 sdk.interstitial unit-i shown",
          "33 sdk.rewarded unit-r show-failed"},
         {"33 failed to show: another ad is on the screen (sdk.interstitial)"}},
        {"no latency still waits for the next frame", "latency=0", {{1, loadI}, {2, showI}, {3, showI}}, 5,
         {"2 sdk.interstitial unit-i loaded", "3 sdk.interstitial unit-i show-failed", "4 sdk.interstitial unit-i shown"},
         {}},
        {"a latency of 1 s", "latency=1", {{1, loadI}}, 70, {"61 sdk.interstitial unit-i loaded"}, {}},
        {"initialising answers at the next input step", "",
         {{1, [](AdWorld& w) { w.sdkProbe().sdk().initialize(&w.sdkProbe(), &SdkProbe::Initialised); }}}, 3, {},
         {"2 sdk initialised"}},
    };
    for (const Case& c : cases) run(c);
}

// The service needs initialising first: asked for in frame 1, it completes in frame 2, so the
// plans load from frame 3. That load is due at 3/60 + 0.5 s, frame 33; a show in frame 34 starts
// in 35, and a rewarded ad ends 300 frames after the request, in 334. Unlike the SDK, this source
// reports a watched rewarded ad as "earned" with no "closed" after it.
TEST(AdCallbacks, SecondAdsService) {
    auto init = [](AdWorld& w) { w.serviceProbe().initialise(); };
    // Takes the id and returns the action. The closure keeps the bare pointer, which stays valid
    // until the plan runs because the ids are string literals.
    auto load = [](const char* id) { return [id](AdWorld& w) { w.serviceProbe().load(id); }; };
    auto show = [](const char* id) { return [id](AdWorld& w) { w.serviceProbe().show(id); }; };
    // Loads and shows pass the id without a kind, so the "service.interstitial" or
    // "service.rewarded" in the expected events has to follow from the id itself.
    const char* I = "Interstitial_Android";
    const char* R = "Rewarded_Android";
    // Failures found on asking skip the latency: a load and a show made in frame 1, before
    // initialisation completes, are both answered in frame 2, after "init complete". A show uses
    // the placement up, so the one closed in frame 36 and shown again in 37 without a new load
    // gives NOT_READY in 38.
    const Case cases[] = {
        {"an interstitial loads, shows, is clicked and closed", "",
         {{1, init}, {3, load(I)}, {34, show(I)}, {40, [](AdWorld& w) { w.ads->tapAd(); }},
          {50, view(AdViewerChoice::Close)}},
         55,
         {"33 service.interstitial Interstitial_Android loaded", "35 service.interstitial Interstitial_Android shown",
          "40 service.interstitial Interstitial_Android clicked", "50 service.interstitial Interstitial_Android closed"},
         {"2 init complete", "33 loaded Interstitial_Android", "35 show start Interstitial_Android",
          "40 show click Interstitial_Android", "50 show complete Interstitial_Android COMPLETED"}},
        {"a rewarded placement watched to its end", "", {{1, init}, {3, load(R)}, {34, show(R)}}, 340,
         {"33 service.rewarded Rewarded_Android loaded", "35 service.rewarded Rewarded_Android shown",
          "334 service.rewarded Rewarded_Android earned"},
         {"2 init complete", "33 loaded Rewarded_Android", "35 show start Rewarded_Android",
          "334 show complete Rewarded_Android COMPLETED"}},
        {"the same at time scale 0", "", {{1, pause}, {1, init}, {3, load(R)}, {34, show(R)}}, 340,
         {"33 service.rewarded Rewarded_Android loaded", "35 service.rewarded Rewarded_Android shown",
          "334 service.rewarded Rewarded_Android earned"},
         {"2 init complete", "33 loaded Rewarded_Android", "35 show start Rewarded_Android",
          "334 show complete Rewarded_Android COMPLETED"}},
        {"a rewarded placement skipped", "", {{1, init}, {3, load(R)}, {34, show(R)}, {100, view(AdViewerChoice::Skip)}}, 400,
         {"33 service.rewarded Rewarded_Android loaded", "35 service.rewarded Rewarded_Android shown",
          "100 service.rewarded Rewarded_Android skipped"},
         {"2 init complete", "33 loaded Rewarded_Android", "35 show start Rewarded_Android",
          "100 show complete Rewarded_Android SKIPPED"}},
        {"an ad that stops playing", "", {{1, init}, {3, load(I)}, {34, show(I)}, {40, view(AdViewerChoice::Fail)}}, 45,
         {"33 service.interstitial Interstitial_Android loaded", "35 service.interstitial Interstitial_Android shown",
          "40 service.interstitial Interstitial_Android show-failed"},
         {"2 init complete", "33 loaded Interstitial_Android", "35 show start Interstitial_Android",
          "40 show failure Interstitial_Android VIDEO_PLAYER_ERROR"}},
        {"no fill: the load fails, and so does the show", "service.fill=0", {{1, init}, {3, load(R)}, {34, show(R)}}, 40,
         {"33 service.rewarded Rewarded_Android load-failed", "35 service.rewarded Rewarded_Android show-failed"},
         {"2 init complete", "33 load failed Rewarded_Android NO_FILL", "35 show failure Rewarded_Android NOT_READY"}},
        {"a kind's own fill", "service.rewarded.fill=0", {{1, init}, {3, load(I)}, {3, load(R)}}, 40,
         {"33 service.interstitial Interstitial_Android loaded", "33 service.rewarded Rewarded_Android load-failed"},
         {"2 init complete", "33 loaded Interstitial_Android", "33 load failed Rewarded_Android NO_FILL"}},
        {"an injected show failure uses the placement up", "show.fail=1",
         {{1, init}, {3, load(I)}, {34, show(I)}, {40, show(I)}}, 45,
         {"33 service.interstitial Interstitial_Android loaded", "35 service.interstitial Interstitial_Android show-failed",
          "41 service.interstitial Interstitial_Android show-failed"},
         {"2 init complete", "33 loaded Interstitial_Android", "35 show failure Interstitial_Android VIDEO_PLAYER_ERROR",
          "41 show failure Interstitial_Android NOT_READY"}},
        {"a shown placement loads again before it shows again", "",
         {{1, init}, {3, load(I)}, {34, show(I)}, {36, view(AdViewerChoice::Close)}, {37, show(I)}}, 40,
         {"33 service.interstitial Interstitial_Android loaded", "35 service.interstitial Interstitial_Android shown",
          "36 service.interstitial Interstitial_Android closed", "38 service.interstitial Interstitial_Android show-failed"},
         {"2 init complete", "33 loaded Interstitial_Android", "35 show start Interstitial_Android",
          "36 show complete Interstitial_Android COMPLETED", "38 show failure Interstitial_Android NOT_READY"}},
        {"showing while another ad is on the screen", "",
         {{1, init}, {3, load(I)}, {3, load(R)}, {34, show(I)}, {34, show(R)}}, 40,
         {"33 service.interstitial Interstitial_Android loaded", "33 service.rewarded Rewarded_Android loaded",
          "35 service.interstitial Interstitial_Android shown", "35 service.rewarded Rewarded_Android show-failed"},
         {"2 init complete", "33 loaded Interstitial_Android", "33 loaded Rewarded_Android",
          "35 show start Interstitial_Android", "35 show failure Rewarded_Android ALREADY_SHOWING"}},
        {"loading or showing before initialisation completes", "", {{1, init}, {1, load(I)}, {1, show(I)}}, 5,
         {"2 service.interstitial Interstitial_Android load-failed", "2 service.interstitial Interstitial_Android show-failed"},
         {"2 init complete", "2 load failed Interstitial_Android NOT_INITIALIZED",
          "2 show failure Interstitial_Android NOT_INITIALIZED"}},
        {"a second initialise is answered like the first", "", {{1, init}, {5, init}, {6, load(I)}}, 40,
         {"36 service.interstitial Interstitial_Android loaded"},
         {"2 init complete", "6 init complete", "36 loaded Interstitial_Android"}},
        {"an empty game id fails initialisation", "", {{1, [](AdWorld& w) { w.serviceProbe().initialise(""); }}}, 3, {},
         {"2 init failed INVALID_ARGUMENT the game id is empty"}},
    };
    for (const Case& c : cases) run(c);
}

// Reads the order of registration, taken here as the order of the services' input hooks. Ads has
// to come after both others for a click or key of a frame to be dealt with before that frame's ad
// callbacks.
TEST(AdCallbacks, TheAdsHookRunsAfterTheUisAndTheInputs) {
    const auto& services = registeredServices();
    // The position of a service in the list; a name that is not found gives the list's size.
    auto at = [&](const char* name) {
        return std::find_if(services.begin(), services.end(), [&](const ServiceInfo& s) { return s.name == name; }) -
               services.begin();
    };
    EXPECT_LT(at("Ui"), at("Ads"));
    EXPECT_LT(at("Input"), at("Ads"));
}

}  // namespace
}  // namespace ph::test
