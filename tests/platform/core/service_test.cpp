// Platform services: made by one call in a fixed order, owned by the world, found by
// class, called at their points of the frame, and guarded like component callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/service.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/headless/headless.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// Everything the recorders below saw, in order: "who what".
std::vector<std::string> gLog;

void note(std::string line) { gLog.push_back(std::move(line)); }

std::vector<std::string> linesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : gLog)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// --- services registered as a service's own files register them ---------------------
// Registered here out of their fixed order; the two Nav ones tie and go by class name.
// They only record, so every runner in this program can make them without harm.

// Records when it is made, called and closed, under the name it is registered as.
template <const char* Name>
class SvToy : public System {
public:
    SvToy() { note(std::string("made ") + Name); }
    ~SvToy() override { note(std::string("closed ") + Name); }
    void input(World&) override { note(std::string("input ") + Name); }
};
constexpr char kWindow[] = "SvWindow", kNavA[] = "SvNavA", kNavB[] = "SvNavB";
using SvWindow = SvToy<kWindow>;
using SvNavA = SvToy<kNavA>;
using SvNavB = SvToy<kNavB>;

PH_SERVICE(SvWindow, Window);

// Made with its world.
class SvPhysics : public System {
public:
    explicit SvPhysics(World& w) : world(&w) { note("made SvPhysics"); }
    ~SvPhysics() override { note("closed SvPhysics"); }
    void input(World&) override { note("input SvPhysics"); }
    void sceneLoaded(World&, Scene& s) override { note("loaded SvPhysics " + s.name()); }
    World* world;
};
PH_SERVICE(SvPhysics, Physics);
PH_SERVICE(SvNavB, Nav);
PH_SERVICE(SvNavA, Nav);

// Made by no one: the lookup of a class that is not there.
class SvAbsent : public System {};

std::vector<std::string> onlySv(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.find(" Sv") != std::string::npos) out.push_back(l);
    return out;
}

TEST(Services, MadeOnceInTheFixedOrderCalledInItAndClosedInReverse) {
    gLog.clear();
    {
        CaseWorld cw;
        installServices(cw.world);
        installServices(cw.world);  // once per world: nothing more is made
        EXPECT_EQ(onlySv(linesStartingWith("made ")),
                  (std::vector<std::string>{"made SvPhysics", "made SvNavA", "made SvNavB", "made SvWindow"}));

        SvPhysics* physics = cw.world.service<SvPhysics>();
        ASSERT_NE(physics, nullptr);
        EXPECT_EQ(physics->world, &cw.world);  // made for this world
        EXPECT_NE(cw.world.service<SvNavA>(), nullptr);
        EXPECT_NE(cw.world.service<SvNavB>(), nullptr);
        EXPECT_NE(cw.world.service<SvWindow>(), nullptr);
        EXPECT_EQ(cw.world.service<SvAbsent>(), nullptr);

        cw.scenes.add("S", [](World&, Scene&) {});
        ASSERT_TRUE(cw.load());
        gLog.clear();
        cw.frames(1);
        EXPECT_EQ(onlySv(gLog),
                  (std::vector<std::string>{"input SvPhysics", "input SvNavA", "input SvNavB", "input SvWindow"}));
        gLog.clear();
    }
    // Later services may use earlier ones: the last made goes first.
    EXPECT_EQ(onlySv(gLog), (std::vector<std::string>{"closed SvWindow", "closed SvNavB", "closed SvNavA",
                                                      "closed SvPhysics"}));
}

TEST(Services, EachWorldHasItsOwn) {
    CaseWorld a, b;
    installServices(a.world);
    installServices(b.world);
    ASSERT_NE(a.world.service<SvPhysics>(), nullptr);
    EXPECT_NE(a.world.service<SvPhysics>(), b.world.service<SvPhysics>());
    EXPECT_EQ(b.world.service<SvPhysics>()->world, &b.world);
}

class ServicesInTheFixture : public ph::test::ServiceWorldFixture {};

TEST_F(ServicesInTheFixture, AreMadeAsTheRunnerMakesThem) {
    EXPECT_NE(world.service<SvPhysics>(), nullptr);
    EXPECT_NE(world.service<SvWindow>(), nullptr);
    EXPECT_EQ(world.service<SvPhysics>()->world, &world);
}

TEST(Services, TheHeadlessRunnerMakesThemBeforeTheFirstSceneLoads) {
    gLog.clear();
    CaseWorld cw;
    cw.scenes.add("S", [](World&, Scene&) {});
    HeadlessOptions options;
    options.frames = 3;
    options.fps = 30;
    ASSERT_EQ(runHeadless(cw.world, options).status, RunStatus::Ok);
    ASSERT_NE(cw.world.service<SvPhysics>(), nullptr);
    EXPECT_EQ(onlySv(gLog), (std::vector<std::string>{"made SvPhysics", "made SvNavA", "made SvNavB", "made SvWindow",
                                                     "loaded SvPhysics S", "input SvPhysics", "input SvNavA",
                                                     "input SvNavB", "input SvWindow", "input SvPhysics",
                                                     "input SvNavA", "input SvNavB", "input SvWindow",
                                                     "input SvPhysics", "input SvNavA", "input SvNavB",
                                                     "input SvWindow"}));
    EXPECT_EQ(cw.world.time().delta, float(1.0 / 30));  // the runner's frames are the fixed step
}

class SvOwned : public System {
public:
    explicit SvOwned(bool* closed) : closed_(closed) {}
    ~SvOwned() override { *closed_ = true; }

private:
    bool* closed_;
};

TEST(Services, AddedByHandOnePerClassOwnedByTheWorld) {
    bool firstClosed = false, secondClosed = false;
    {
        CaseWorld cw;
        Trace trace;
        cw.world.setTrace(&trace);
        SvOwned* first = cw.world.addService(std::make_unique<SvOwned>(&firstClosed));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(cw.world.service<SvOwned>(), first);
        // A second of the same class is dropped, with a line saying so.
        EXPECT_EQ(cw.world.addService(std::make_unique<SvOwned>(&secondClosed)), nullptr);
        EXPECT_TRUE(secondClosed);
        EXPECT_EQ(cw.world.service<SvOwned>(), first);
        EXPECT_NE(trace.lines().find("already has a"), std::string::npos) << trace.lines();
        cw.world.setTrace(nullptr);
        EXPECT_FALSE(firstClosed);
    }
    EXPECT_TRUE(firstClosed);
}

// --- the frame points -------------------------------------------------------------------

class SvHooks : public System {
public:
    void input(World&) override { note("sys input"); }
    void motion(World&, float dt) override { note("sys motion " + std::to_string(dt)); }
    void physics(World&, float dt) override { note("sys physics " + std::to_string(dt)); }
    void afterGui(World&) override { note("sys afterGui"); }
    void render(World&) override { note("sys render"); }
    void sceneLoaded(World& w, Scene& s) override {
        note("sys sceneLoaded " + s.name() + (&s == w.activeScene() ? " (active)" : ""));
    }
    void sceneUnloading(World& w, Scene& s) override {
        // The old scene's objects are all still there, not yet disabled.
        note("sys sceneUnloading " + s.name() + (w.find("A") ? " (A there)" : ""));
    }
    void objectDestroyed(Object& o) override { note("sys objectDestroyed " + o.name()); }
};

class SvRecorder : public Component {
public:
    void rec(const char* what) { note(object().name() + " " + what); }
    void wake() override { rec("wake"); }
    void onEnable() override { rec("enable"); }
    void onDisable() override { rec("disable"); }
    void start() override {
        rec("start");
        invoke("Later", 0);
        startRoutine(step());
    }
    void update() override { rec("update"); }
    void lateUpdate() override { rec("late"); }
    void onGui() override { rec("gui"); }
    void onDestroy() override { rec("destroy"); }
    void Later() { rec("delayed"); }
    Routine step() {
        co_await nextFrame();
        rec("routine");
    }
};
PH_COMPONENT(SvRecorder, PH_OP(Later));

TEST(ServiceHooks, EachHookRunsAtItsPointOfTheFrame) {
    gLog.clear();
    {
        CaseWorld cw;
        World& w = cw.world;
        ASSERT_NE(w.addService(std::make_unique<SvHooks>()), nullptr);
        cw.scenes.add("S", [](World& w, Scene& s) { w.createObject("A", nullptr, &s)->addComponent<SvRecorder>(); });
        cw.scenes.add("T", [](World& w, Scene& s) { w.createObject("B", nullptr, &s)->addComponent<SvRecorder>(); });
        w.setInputHandler([] { note("handler input"); });

        // The scene is announced after its wakes, before anything of it starts.
        ASSERT_TRUE(cw.load(0));
        EXPECT_EQ(gLog, (std::vector<std::string>{"A wake", "A enable", "sys sceneLoaded S (active)"}));

        cw.frames(1);
        gLog.clear();
        cw.frames(1);
        EXPECT_EQ(gLog, (std::vector<std::string>{
                            "handler input", "sys input", "A update", "A delayed", "A routine",
                            "sys motion 0.016667", "A late", "sys physics 0.016667", "A gui", "sys afterGui",
                            "sys render"}));

        // A load at the end of the frame: the old scene is announced going while all of
        // it is there, then each object goes, then the new one is built and announced.
        w.setInputHandler([&w] { w.loadScene("T"); });
        gLog.clear();
        cw.frames(1);
        w.setInputHandler(nullptr);
        const std::vector<std::string> tail(std::find(gLog.begin(), gLog.end(), "sys render") + 1, gLog.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"sys sceneUnloading S (A there)", "A disable", "A destroy",
                                                  "sys objectDestroyed A", "B wake", "B enable",
                                                  "sys sceneLoaded T (active)"}));

        // Frozen: motion and physics get dt 0, the other hooks still run.
        w.setTimeScale(0);
        gLog.clear();
        cw.frames(1);
        EXPECT_EQ(linesStartingWith("sys "), (std::vector<std::string>{"sys input", "sys motion 0.000000",
                                                                       "sys physics 0.000000", "sys afterGui",
                                                                       "sys render"}));
        gLog.clear();
    }
    // Closing the world takes the active scene down the same way.
    EXPECT_EQ(gLog, (std::vector<std::string>{"sys sceneUnloading T", "B disable", "B destroy",
                                              "sys objectDestroyed B"}));
}

TEST(ServiceHooks, AWorldWithoutServicesRuns) {
    gLog.clear();
    CaseWorld cw;  // no installServices, nothing added
    cw.scenes.add("S", [](World& w, Scene& s) { w.createObject("A", nullptr, &s)->addComponent<SvRecorder>(); });
    ASSERT_TRUE(cw.load());
    EXPECT_EQ(cw.world.service<SvPhysics>(), nullptr);
    EXPECT_EQ(cw.world.service<SvHooks>(), nullptr);
    cw.frames(2);
    cw.world.loadScene("S");
    cw.frames(1);
    EXPECT_EQ(cw.world.time().frame, 3u);
    EXPECT_EQ(linesStartingWith("A update").size(), 3u);
    EXPECT_EQ(linesStartingWith("A wake").size(), 2u);  // the reload built it again
}

// --- a hook that throws ------------------------------------------------------------------

struct Boom {};  // not a std::exception

class SvThrower : public System {
public:
    std::string in;      // the hook that throws
    bool plain = false;  // throw something that is not a std::exception
    void fail(const char* hook) {
        if (in != hook) return;
        if (plain) throw Boom{};
        throw std::runtime_error("boom");
    }
    void input(World&) override { fail("input"); }
    void motion(World&, float) override { fail("motion"); }
    void physics(World&, float) override { fail("physics"); }
    void afterGui(World&) override { fail("afterGui"); }
    void render(World&) override { fail("render"); }
    void sceneLoaded(World&, Scene&) override { fail("sceneLoaded"); }
    void sceneUnloading(World&, Scene&) override { fail("sceneUnloading"); }
    void objectDestroyed(Object&) override { fail("objectDestroyed"); }
};

class SvCounter : public System {
public:
    int input_ = 0, motion_ = 0, physics_ = 0, afterGui_ = 0, render_ = 0, loaded = 0, unloading = 0, destroyed = 0;
    void input(World&) override { ++input_; }
    void motion(World&, float) override { ++motion_; }
    void physics(World&, float) override { ++physics_; }
    void afterGui(World&) override { ++afterGui_; }
    void render(World&) override { ++render_; }
    void sceneLoaded(World&, Scene&) override { ++loaded; }
    void sceneUnloading(World&, Scene&) override { ++unloading; }
    void objectDestroyed(Object&) override { ++destroyed; }
};

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ServiceHooks, AHookThatThrowsIsOneLineAndTheFrameGoesOn) {
    // Two scenes and three frames: the load of T in frame 2 unloads S (objects A and B)
    // and loads T. `times` is how often that hook runs, so how many lines it leaves.
    struct Case {
        const char* hook;
        bool plain;
        int times;
    };
    for (Case c : {Case{"input", false, 3}, Case{"motion", false, 3}, Case{"physics", false, 3},
                   Case{"afterGui", false, 3}, Case{"render", true, 3}, Case{"sceneLoaded", false, 2},
                   Case{"sceneUnloading", false, 1}, Case{"objectDestroyed", true, 2}}) {
        SCOPED_TRACE(c.hook);
        gLog.clear();
        CaseWorld cw;
        World& w = cw.world;
        Trace trace;
        w.setTrace(&trace);
        SvThrower* thrower = w.addService(std::make_unique<SvThrower>());
        thrower->in = c.hook;
        thrower->plain = c.plain;
        SvCounter* after = w.addService(std::make_unique<SvCounter>());
        cw.scenes.add("S", [](World& w, Scene& s) {
            w.createObject("A", nullptr, &s)->addComponent<SvRecorder>();
            w.createObject("B", nullptr, &s)->addComponent<SvRecorder>();
        });
        cw.scenes.add("T", [](World& w, Scene& s) { w.createObject("C", nullptr, &s)->addComponent<SvRecorder>(); });

        ASSERT_TRUE(cw.load(0));
        EXPECT_NO_THROW(cw.frames(1));
        w.setInputHandler([&w] { w.loadScene("T"); });
        EXPECT_NO_THROW(cw.frames(1));
        w.setInputHandler(nullptr);
        EXPECT_NO_THROW(cw.frames(1));

        // The service after it got every call, the frames and the load all happened.
        EXPECT_EQ(after->input_, 3);
        EXPECT_EQ(after->motion_, 3);
        EXPECT_EQ(after->physics_, 3);
        EXPECT_EQ(after->afterGui_, 3);
        EXPECT_EQ(after->render_, 3);
        EXPECT_EQ(after->loaded, 2);
        EXPECT_EQ(after->unloading, 1);
        EXPECT_EQ(after->destroyed, 2);
        EXPECT_EQ(w.activeScene()->name(), "T");
        EXPECT_EQ(linesStartingWith("A destroy").size(), 1u);
        EXPECT_EQ(linesStartingWith("B destroy").size(), 1u);
        EXPECT_EQ(linesStartingWith("C update").size(), 1u);

        // One line per throw, naming the service and the hook.
        const std::string line = std::string("SvThrower (service) ") + c.hook + ": " + (c.plain ? "unknown exception" : "boom");
        EXPECT_EQ(countOf(trace.lines(), line), size_t(c.times)) << trace.lines();
        EXPECT_EQ(countOf(trace.lines(), "\"event\":\"log\""), size_t(c.times)) << trace.lines();
        w.setTrace(nullptr);
    }
}

}  // namespace
