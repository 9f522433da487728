#pragma once
// A world with every linked service (UI, input, the ad stand-ins), a small scene of
// recording listeners, a trace in memory and the fixed 1/60 s clock. The listeners
// log every ad callback they get as "FRAME what", and note any that arrives off the
// main thread or outside the input step.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_sdk.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ads.h"
#include "platform/content/content.h"
#include "platform/core/service.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "tests/support/trace_events.h"

namespace ph::test {

// Where the frame is: "input" from the input handler until the services' input hooks
// are done, then "after-input", then "update" from the every-frame pass.
struct AdLog {
    std::vector<std::string> lines;
    std::string phase;
    std::vector<std::string> misplaced;  // callbacks off the main thread or outside the input step
    std::thread::id mainThread = std::this_thread::get_id();
};
inline AdLog& adLog() {
    static AdLog log;
    return log;
}

inline void noteCallback(const Component& c, const std::string& what) {
    AdLog& log = adLog();
    std::string line = std::to_string(c.world().time().frame) + " " + what;
    if (std::this_thread::get_id() != log.mainThread || log.phase != "input") log.misplaced.push_back(line + " @" + log.phase);
    log.lines.push_back(std::move(line));
}

// First in the scene: marks the every-frame pass.
class AdPhaseMark : public Component {
public:
    void update() override { adLog().phase = "update"; }
};

// A game component of the advertising SDK: its ad objects and their events.
class SdkProbe : public Component {
public:
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewarded;

    AdSdk& sdk() { return world().service<Ads>()->sdk(); }
    void loadInterstitial(const std::string& id = "unit-i") {
        interstitial = sdk().createInterstitial(id);
        interstitial->onAdClosed.subscribe(this, &SdkProbe::Closed);
        interstitial->loadAd(AdRequest::Builder().build());
    }
    void loadRewarded(const std::string& id = "unit-r") {
        rewarded = sdk().createRewarded(id);
        rewarded->onAdFailedToShow.subscribe(this, &SdkProbe::FailedToShow);
        rewarded->onUserEarnedReward.subscribe(this, &SdkProbe::Earned);
        rewarded->loadAd(AdRequest::Builder().build());
    }
    void Closed() { noteCallback(*this, "closed"); }
    void FailedToShow(const AdError& e) { noteCallback(*this, "failed to show: " + e.message); }
    void Earned(const AdReward& r) { noteCallback(*this, "earned " + r.type); }
    void Initialised() { noteCallback(*this, "sdk initialised"); }
};

// A game component of the second ads service: all three listeners.
class ServiceProbe : public Component, public AdInitListener, public AdLoadListener, public AdShowListener {
public:
    AdService& service() { return world().service<Ads>()->service(); }
    void initialise(const std::string& gameId = "game-1") { service().initialize(gameId, true, this); }
    void load(const std::string& id) { service().load(id, this); }
    void show(const std::string& id) { service().show(id, this); }

    void onInitializationComplete() override { noteCallback(*this, "init complete"); }
    void onInitializationFailed(AdInitError e, const std::string& m) override {
        noteCallback(*this, std::string("init failed ") + adErrorName(e) + " " + m);
    }
    void onAdLoaded(const std::string& id) override { noteCallback(*this, "loaded " + id); }
    void onAdFailedToLoad(const std::string& id, AdLoadError e, const std::string&) override {
        noteCallback(*this, "load failed " + id + " " + adErrorName(e));
    }
    void onShowFailure(const std::string& id, AdShowError e, const std::string&) override {
        noteCallback(*this, "show failure " + id + " " + adErrorName(e));
    }
    void onShowStart(const std::string& id) override { noteCallback(*this, "show start " + id); }
    void onShowClick(const std::string& id) override { noteCallback(*this, "show click " + id); }
    void onShowComplete(const std::string& id, AdShowCompletion c) override {
        noteCallback(*this, "show complete " + id + " " + adCompletionName(c));
    }
};

// Keeps one interstitial and one rewarded ad of each source loaded, as the game's ad
// service does: renews an SDK interstitial from inside its close event (destroying
// the closed one), an SDK rewarded ad after its reward (dropping the old one), and
// loads a placement again after each show.
class AdCycler : public Component, public AdInitListener, public AdLoadListener, public AdShowListener {
public:
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewarded;
    bool interstitialReady = false, rewardedReady = false;
    int closed = 0, earned = 0, started = 0;
    int autoShow = -1;  // a turn shown as soon as it is ready (scripts); -1: none

    Ads& ads() { return *world().service<Ads>(); }
    void start() override {
        ads().sdk().initialize();
        LoadInterstitial();
        LoadRewarded();
        ads().service().initialize("game-1", true, this);
    }
    void LoadInterstitial() {
        if (interstitial) interstitial->destroy();
        interstitial = ads().sdk().createInterstitial("unit-i");
        interstitial->onAdClosed.subscribe(this, &AdCycler::Closed);
        interstitial->loadAd(AdRequest::Builder().build());
    }
    void LoadRewarded() {
        rewarded = ads().sdk().createRewarded("unit-r");
        rewarded->onUserEarnedReward.subscribe(this, &AdCycler::Earned);
        rewarded->onAdFailedToShow.subscribe(this, &AdCycler::FailedToShow);
        rewarded->loadAd(AdRequest::Builder().build());
    }
    void Closed() {
        ++closed;
        LoadInterstitial();
    }
    void Earned(const AdReward&) {
        ++earned;
        LoadRewarded();
    }
    void FailedToShow(const AdError&) {}

    // Shows the next ad in turn, when it is ready: SDK interstitial, SDK rewarded,
    // service interstitial, service rewarded.
    void Show(int turn) { showNext(turn); }  // for scripts
    void update() override {
        if (autoShow >= 0 && ready(autoShow)) {
            showNext(autoShow);
            autoShow = -1;
        }
    }
    void showNext(int turn) {
        switch (turn % 4) {
            case 0: interstitial->show(); break;
            case 1: rewarded->show(); break;
            case 2:
                interstitialReady = false;
                ads().service().show("Interstitial_Android", this);
                break;
            case 3:
                rewardedReady = false;
                ads().service().show("Rewarded_Android", this);
                break;
        }
    }
    bool ready(int turn) const {
        switch (turn % 4) {
            case 0: return interstitial && interstitial->isLoaded();
            case 1: return rewarded && rewarded->isLoaded();
            case 2: return interstitialReady;
            default: return rewardedReady;
        }
    }

    void onInitializationComplete() override {
        ads().service().load("Interstitial_Android", this);
        ads().service().load("Rewarded_Android", this);
    }
    void onInitializationFailed(AdInitError, const std::string&) override {}
    void onAdLoaded(const std::string& id) override { (AdService::kindOf(id) == AdKind::Rewarded ? rewardedReady : interstitialReady) = true; }
    void onAdFailedToLoad(const std::string&, AdLoadError, const std::string&) override {}
    void onShowFailure(const std::string&, AdShowError, const std::string&) override {}
    void onShowStart(const std::string&) override { ++started; }
    void onShowClick(const std::string&) override {}
    void onShowComplete(const std::string& id, AdShowCompletion c) override {
        if (c == AdShowCompletion::Completed && AdService::kindOf(id) == AdKind::Rewarded) ++earned;
        else ++closed;
        ads().service().load(id, this);
    }
};

// Marks the end of the services' input hooks (an added system runs after them).
class AfterInputMark : public System {
public:
    void input(World&) override { adLog().phase = "after-input"; }
};

constexpr const char* kAdScene = R"({ "objects": [
    { "name": "Game", "components": [ { "type": "AdPhaseMark" }, { "type": "SdkProbe" }, { "type": "ServiceProbe" } ] },
    { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Pause", "components": [ { "type": "UIRect", "size": [200, 100] }, { "type": "Image" },
                                           { "type": "Button" } ] } ] } ] })";

struct AdWorld {
    Content content;  // declared first: the world's closing callbacks may still ask it
    Trace trace;
    AfterInputMark afterInput;  // the world calls it to its end
    World world;
    Ads* ads = nullptr;
    std::map<uint64_t, std::vector<std::function<void()>>> plan;  // frame -> actions at its input point

    // `adsList`: the --ads list for this world ("latency=0,sdk.fill=0").
    explicit AdWorld(const std::string& adsList = "", const char* scene = kAdScene) {
        adLog() = AdLog{};
        world.setLogToStderr(false);
        world.setTrace(&trace);
        trace.setClock(&world.time());
        std::vector<std::string> errors;
        if (!adsList.empty() && !world.settings().applyList(adsList, "ads", "--ads", errors))
            ADD_FAILURE() << errors.front();
        installServices(world);
        world.addSystem(&afterInput);
        content.addScene("Test", scene);
        content.addScene("Other", R"({ "objects": [ { "name": "Elsewhere" } ] })");
        world.setSceneSource(&content);
        EXPECT_TRUE(world.loadSceneNow(0, errors)) << (errors.empty() ? "" : errors.front());
        ads = world.service<Ads>();
        world.setInputHandler([this] {
            adLog().phase = "input";
            auto it = plan.find(world.time().frame);
            if (it != plan.end())
                for (auto& fn : it->second) fn();
        });
    }
    ~AdWorld() { world.setInputHandler(nullptr); }

    void at(uint64_t frame, std::function<void()> fn) { plan[frame].push_back(std::move(fn)); }
    void runTo(uint64_t frame) {
        while (world.time().frame < frame) world.step(1.0 / 60);
    }
    SdkProbe& sdkProbe() { return *world.find("Game")->getComponent<SdkProbe>(); }
    ServiceProbe& serviceProbe() { return *world.find("Game")->getComponent<ServiceProbe>(); }
    const std::vector<std::string>& callbacks() const { return adLog().lines; }
    // The trace's ad events: "FRAME source.kind id what".
    std::vector<std::string> adEvents() const {
        std::vector<std::string> out;
        for (const JsonValue& e : traceEvents(trace, "ad"))
            out.push_back(e.find("frame")->dump() + " " + e.find("source")->asString() + "." + e.find("kind")->asString() +
                          " " + e.find("id")->asString() + " " + e.find("what")->asString());
        return out;
    }
    std::string showing() const { return ads->showingName(); }
    void view(AdViewerChoice c) {
        std::string why;
        EXPECT_TRUE(ads->view(c, why)) << why;
    }
};

}  // namespace ph::test
