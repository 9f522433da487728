// Callbacks that change the scene graph while the engine is in the middle of something:
// a scene switch, a destruction, a deactivation, a routine's wait. Each case is a tiny
// scene; the checks are the live counts and what the callbacks saw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;
using ph::test::CodeScenes;

namespace {

// Runs tiny scenes in which a component's callback creates, moves or destroys objects while the
// world is busy with a switch, a destruction or a deactivation, or in which a routine's condition
// throws. A scene's setup lambda gives each hook component its action number and an ObjectRef,
// steps of the world then fire the callback, and the test counts what is left. Cases in a loop get
// a CaseWorld each, so nothing carries over in the world itself. What a callback saw is kept in
// this log or in static members, because the component is gone by the time the test looks; the
// fixture clears the log and the tests reset the statics.
std::vector<std::string> gLog;  // "Object: callback"

// Logs its lifecycle callbacks by object name but only counts update, so the log stays short and a
// test can compare the number of updates with the number of frames run.
class RvRecorder : public Component {
public:
    int updates = 0;
    void note(const char* what) { gLog.push_back(object().name() + ": " + what); }
    void wake() override { note("wake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void update() override { ++updates; }
};
PH_COMPONENT(RvRecorder, PH_FIELD(updates));

// Matches whole entries only, such as "B: destroy", and gives 0 for one that was not logged. Each
// comparison adds 0 or 1.
size_t count(const std::string& entry) {
    size_t n = 0;
    for (auto& e : gLog) n += e == entry;
    return n;
}

class EngineReview : public ph::test::WorldFixture {
protected:
    void SetUp() override {
        // The log outlives a fixture, so entries of an earlier test would be counted in the next
        // one. Clearing after the base set-up also drops whatever that logs.
        WorldFixture::SetUp();
        gLog.clear();
    }
};

// --- a scene switch ------------------------------------------------------------

// What a destruction callback does while its scene is being unloaded.
class RvUnloadHook : public Component {
public:
    // Picks the case in onDestroy; the default 0 matches none and leaves the callback with nothing
    // to do but record the scene.
    int action = 0;
    // The object to copy in case 2 and the one to move in case 3; cases 1 and 4 don't read it.
    ObjectRef other;
    // Static because the hook goes with its scene, before the test can ask it.
    static inline bool sawActiveScene = false;
    void onDestroy() override {
        sawActiveScene = world().activeScene() != nullptr;
        switch (action) {
            case 1: world().createObject("Made")->addComponent<RvRecorder>(); break;
            case 2: world().instantiate(*other, {}, {}); break;
            case 3: other->setParent(nullptr); break;  // a child of the kept object
            case 4: world().reloadScene(); break;
        }
    }
};
PH_COMPONENT(RvUnloadHook, PH_FIELD(action), PH_FIELD(other));

TEST_F(EngineReview, CallbacksDuringASceneSwitchHaveASceneAndWhatTheyMakeGoesWithIt) {
    struct Case { int action; const char* what; };
    for (Case c : {Case{1, "create a root"}, Case{2, "instantiate at the root"},
                   Case{3, "move a kept object's child to the root"}, Case{4, "reload"}}) {
        CaseWorld cw;
        CodeScenes& sc = cw.scenes;
        World& w = cw.world;
        sc.add("One", [&](World& ww, Scene& s) {
            Object* kept = ww.createObject("Kept", nullptr, &s);
            Object* child = ww.createObject("Child", kept);
            child->addComponent<RvRecorder>();
            Object* tmpl = ww.createObject("Template", nullptr, &s);
            tmpl->addComponent<RvRecorder>();
            auto* hook = ww.createObject("Hook", nullptr, &s)->addComponent<RvUnloadHook>();
            hook->action = c.action;
            // Only case 3 moves something that would otherwise be kept; the other cases point at
            // the template in the scene being unloaded.
            hook->other = (c.action == 3 ? child : tmpl)->ref();
        });
        sc.add("Two", [](World& ww, Scene& s) { ww.createObject("Two", nullptr, &s); });
        ASSERT_TRUE(cw.load());
        // Needs the loaded scene, since the object is looked up by name. Child is kept too, as
        // part of Kept's subtree, and with it the one recorder expected below.
        w.keepAcrossLoads(w.find("Kept"));
        RvUnloadHook::sawActiveScene = false;
        w.setInputHandler([&] {
            // The handler runs in each step, so the frame check asks for the switch once, in the
            // first step. In case 4 the hook's reload request comes on top of this one, and "Two"
            // must still be the result.
            if (w.time().frame == 1) w.loadScene("Two");
        });
        w.step(1.0 / 60);
        EXPECT_TRUE(RvUnloadHook::sawActiveScene) << c.what;
        EXPECT_EQ(w.activeScene()->name(), "Two") << c.what;
        // Left: the new scene's one object and the kept one (and its child unless moved).
        EXPECT_EQ(w.objectCount(), c.action == 3 ? 2u : 3u) << c.what;
        EXPECT_EQ(w.find("Made"), nullptr) << c.what;
        // The recorder left is the one on Child. In case 3 Child became a root of the old scene
        // and went with it, so none is left; one on "Made" or on a copy of the template would
        // raise the count.
        EXPECT_EQ(w.componentsOfClass("RvRecorder").size(), c.action == 3 ? 0u : 1u) << c.what;
        // Two more frames run on what is left, so trouble left behind by the switch has a chance
        // to show.
        w.step(1.0 / 60);
        w.step(1.0 / 60);
    }
}

// --- the world going away ----------------------------------------------------------

// Takes a companion object with it.
class RvTakesAlong : public Component {
public:
    ObjectRef companion;
    void onDestroy() override {
        // The check skips a companion that is not set or no longer there, since closing the world
        // may reach the objects in another order.
        if (companion) world().destroyNow(companion.get());
    }
};
PH_COMPONENT(RvTakesAlong, PH_FIELD(companion));

TEST_F(EngineReview, ClosingTheWorldLetsADestructionCallbackDestroyAnotherRoot) {
    {
        CaseWorld cw;
        CodeScenes& sc = cw.scenes;
        World& w = cw.world;
        sc.add("S", [](World& ww, Scene& s) {
            Object* a = ww.createObject("A", nullptr, &s);
            Object* b = ww.createObject("B", nullptr, &s);
            b->addComponent<RvRecorder>();
            a->addComponent<RvTakesAlong>()->companion = b->ref();
        });
        ASSERT_TRUE(cw.load());
        w.step(1.0 / 60);
    }
    // Nothing in the step destroys B, so its entry comes from closing the world at the end of the
    // block. Exactly 1 means B was neither missed nor destroyed a second time on its own turn.
    EXPECT_EQ(count("B: destroy"), 1u);
}

// --- destruction ---------------------------------------------------------------

// Leaves something under its own object while that object is being destroyed.
class RvLeavesBehind : public Component {
public:
    int action = 0;
    ObjectRef other;
    void onDestroy() override {
        switch (action) {
            case 1: world().createObject("Debris", &object())->addComponent<RvRecorder>(); break;
            case 2: world().instantiate(*other, {}, {}, &object()); break;
            case 3: other->setParent(&object()); break;
        }
    }
};
PH_COMPONENT(RvLeavesBehind, PH_FIELD(action), PH_FIELD(other));

TEST_F(EngineReview, NothingCanBeHungUnderAnObjectWhileItIsDestroyed) {
    struct Case { int action; const char* what; };
    for (Case c : {Case{1, "create a child"}, Case{2, "instantiate as a child"}, Case{3, "reparent another root"}}) {
        CaseWorld cw;
        CodeScenes& sc = cw.scenes;
        World& w = cw.world;
        Object* dying = nullptr;
        Object* other = nullptr;
        sc.add("S", [&](World& ww, Scene& s) {
            dying = ww.createObject("Dying", nullptr, &s);
            other = ww.createObject("Other", nullptr, &s);
            other->addComponent<RvRecorder>();
            auto* l = dying->addComponent<RvLeavesBehind>();
            l->action = c.action;
            l->other = other->ref();
        });
        ASSERT_TRUE(cw.load());
        w.step(1.0 / 60);
        RvRecorder* rec = other->getComponent<RvRecorder>();
        // Runs the callback within this call, so the attempt to attach something is over before
        // the next step.
        w.destroyNow(dying);
        w.step(1.0 / 60);
        EXPECT_EQ(w.objectCount(), 1u) << c.what;  // only Other
        EXPECT_EQ(w.componentsOfClass("RvRecorder").size(), 1u) << c.what;
        EXPECT_TRUE(other->activeInHierarchy()) << c.what;
        w.step(1.0 / 60);
        // One update for each of the three steps, one before the destruction and two after it:
        // Other neither lost a frame nor was updated twice. In case 3 this also shows that the
        // failed move left it running.
        EXPECT_EQ(rec->updates, 3) << c.what;
    }
}

// A component that is destroyed on its own (not with its object).
class RvGoesAlone : public Component {
public:
    // Action 3 acts in onDisable, the others in onDestroy, so the object's destruction is entered
    // from both stages of the component's own.
    int action = 0;
    static inline int destroys = 0;
    static inline int pings = 0;
    void Ping() { ++pings; }
    Routine pinging() {
        for (;;) {
            // Waits before the first ping, so a ping can only come from a routine that outlived
            // the frame it was started in.
            co_await nextFrame();
            Ping();
        }
    }
    void onDisable() override {
        if (action == 3) world().destroyNow(&object());
    }
    void onDestroy() override {
        // Counted before any action, so a second call made from within action 4's destroyNow would
        // show as 2.
        ++destroys;
        if (action == 1) invoke("Ping", 0);
        if (action == 2) startRoutine(pinging());
        if (action == 4) world().destroyNow(&object());
    }
};
PH_COMPONENT(RvGoesAlone, PH_FIELD(action), PH_OP(Ping));

TEST_F(EngineReview, AComponentDestroyedAloneLeavesNoCallOrRoutineAndIsDestroyedOnce) {
    struct Case { int action; const char* what; };
    for (Case c : {Case{1, "onDestroy schedules a call"}, Case{2, "onDestroy starts a routine"},
                   Case{3, "onDisable destroys its object"}, Case{4, "onDestroy destroys its object"}}) {
        CaseWorld cw;
        CodeScenes& sc = cw.scenes;
        World& w = cw.world;
        RvGoesAlone* comp = nullptr;
        sc.add("S", [&](World& ww, Scene& s) {
            comp = ww.createObject("A", nullptr, &s)->addComponent<RvGoesAlone>();
            comp->action = c.action;
        });
        ASSERT_TRUE(cw.load());
        RvGoesAlone::destroys = 0;
        RvGoesAlone::pings = 0;
        w.step(1.0 / 60);
        w.destroy(comp);
        w.step(1.0 / 60);
        EXPECT_EQ(RvGoesAlone::destroys, 1) << c.what;
        EXPECT_EQ(w.delayedCount(), 0u) << c.what;
        EXPECT_EQ(w.routineCount(), 0u) << c.what;
        // A call with delay 0 or a routine waiting for the next frame would have pinged by the end
        // of these two steps.
        w.step(1.0 / 60);
        w.step(1.0 / 60);
        EXPECT_EQ(RvGoesAlone::pings, 0) << c.what;
    }
}

// --- deactivation ----------------------------------------------------------------

// Lifts a child out of its stage when the stage goes off (a camera riding a stage).
class RvDetacher : public Component {
public:
    ObjectRef rider;
    void onDisable() override {
        if (rider) rider->setParent(nullptr);
    }
};
PH_COMPONENT(RvDetacher, PH_FIELD(rider));

TEST_F(EngineReview, AChildLiftedOutByADisableCallbackStaysEnabled) {
    Object* stage = nullptr;
    RvRecorder* rider = nullptr;
    scenes.add("S", [&](World& w, Scene& s) {
        stage = w.createObject("Stage", nullptr, &s);
        Object* cam = w.createObject("Cam", stage);
        stage->addComponent<RvDetacher>()->rider = cam->ref();
        rider = cam->addComponent<RvRecorder>();
    });
    load("S");
    frames(1);
    // Drops the entries of the first enabling, so the counts below cover the deactivation alone.
    gLog.clear();
    duringNextFrame([&] { stage->setActive(false); });
    EXPECT_EQ(rider->object().parent(), nullptr);
    EXPECT_TRUE(rider->object().activeInHierarchy());
    EXPECT_TRUE(rider->isActiveAndEnabled());
    // Holds both when the rider was left alone (0 and 0) and when it was disabled and enabled
    // again (1 and 1); a disable without its enable fails.
    EXPECT_EQ(count("Cam: disable"), count("Cam: enable"));
    int before = rider->updates;
    frames(1);
    EXPECT_EQ(rider->updates, before + 1);
}

// --- routines ----------------------------------------------------------------------

// Waits for a lamp that may be destroyed meanwhile.
class RvWaitsForLamp : public Component {
public:
    ObjectRef lamp;
    bool reached = false;
    Routine waitForLampOff() {
        // The condition goes through the reference each time it is tested, so once the lamp is
        // destroyed it throws instead of returning, and the line after the wait is not reached.
        co_await waitUntil([this] { return !lamp->activeSelf(); });
        reached = true;
    }
};
PH_COMPONENT(RvWaitsForLamp, PH_FIELD(lamp));

TEST_F(EngineReview, AConditionThatThrowsEndsItsRoutineNotTheFrame) {
    RvWaitsForLamp* waiter = nullptr;
    Object* lamp = nullptr;
    RvRecorder* after = nullptr;
    scenes.add("S", [&](World& w, Scene& s) {
        Object* o = w.createObject("Waiter", nullptr, &s);
        lamp = w.createObject("Lamp", nullptr, &s);
        waiter = o->addComponent<RvWaitsForLamp>();
        waiter->lamp = lamp->ref();
        after = w.createObject("After", nullptr, &s)->addComponent<RvRecorder>();
    });
    load("S");
    Trace trace;
    world.setTrace(&trace);
    duringNextFrame([&] { waiter->startRoutine(waiter->waitForLampOff()); });
    // Comes after the frame that started the routine, so the wait is already pending and its
    // condition fails in a later frame.
    world.destroyNow(lamp);
    EXPECT_NO_THROW(frames(2));
    // The trace is local to this test while the world belongs to the fixture, so the world must
    // let go of it first.
    world.setTrace(nullptr);
    EXPECT_FALSE(waiter->reached);
    EXPECT_EQ(world.routineCount(), 0u);
    // One frame to start the routine and two after the lamp is gone: the throw cost this other
    // object no update.
    EXPECT_EQ(after->updates, 3);
    EXPECT_NE(trace.lines().find("Waiter (RvWaitsForLamp)"), std::string::npos) << trace.lines();
}

}  // namespace
