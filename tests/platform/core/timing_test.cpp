// Delayed calls and routines on the fixed 1/60 s step: which frame each one ends in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

std::vector<std::pair<uint64_t, std::string>> gFired;

class TmCaller : public Component {
public:
    int fired = 0;
    bool freezeOnFire = false;
    void note(const char* what) { gFired.emplace_back(world().time().frame, what); }
    void Fire() {
        ++fired;
        note("Fire");
        if (freezeOnFire) world().setTimeScale(0);
    }
    void Second() { note("Second"); }
    void Again() {
        note("Again");
        invoke("Again", 0);  // scheduled while running: not in this frame
    }
    void Takes(int) {}
};
PH_COMPONENT(TmCaller, PH_FIELD(fired), PH_OP(Fire), PH_OP(Second), PH_OP(Again), PH_OP(Takes));

// The typing routine of an instruction bar: one character, then a pause, n + 1 times.
class TmTyper : public Component {
public:
    std::string shown;
    uint64_t endedFrame = 0;
    Routine type(std::string message, float pause) {
        for (size_t i = 0; i <= message.size(); ++i) {
            if (i < message.size()) shown += message[i];
            co_await waitSeconds(pause);
        }
        endedFrame = world().time().frame;
    }
};
PH_COMPONENT(TmTyper, PH_FIELD(shown));

class Timing : public ph::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        gFired.clear();
        scenes.add("S", [this](World& w, Scene& s) {
            obj = w.createObject("A", nullptr, &s);
            caller = obj->addComponent<TmCaller>();
            typer = obj->addComponent<TmTyper>();
        });
        load("S");
    }
    // Runs frames until `cond` or `limit`, returning the frame it became true in.
    uint64_t frameWhen(const std::function<bool()>& cond, int limit = 2000) {
        for (int i = 0; i < limit && !cond(); ++i) frames(1);
        return cond() ? world.time().frame : 0;
    }
    Object* obj = nullptr;
    TmCaller* caller = nullptr;
    TmTyper* typer = nullptr;
};

TEST_F(Timing, DelayedCallFiresOnItsExactFrame) {
    // Scheduled at the input point of frame 1 (game time 1/60 s): 1.5 s later is
    // game time 91/60, reached in frame 91; 3 s in frame 181; 13 s in frame 781.
    struct Case { double delay; uint64_t frame; };
    for (Case c : {Case{1.5, 91}, Case{3, 181}, Case{13, 781}, Case{0.05, 4}}) {
        CaseWorld cw;
        World& w = cw.world;
        TmCaller* tc = nullptr;
        cw.scenes.add("S", [&](World& ww, Scene& s) { tc = ww.createObject("A", nullptr, &s)->addComponent<TmCaller>(); });
        ASSERT_TRUE(cw.load());
        uint64_t firedAt = 0;
        w.setInputHandler([&] {
            if (w.time().frame == 1) tc->invoke("Fire", c.delay);
        });
        for (int i = 0; i < 1000 && !firedAt; ++i) {
            w.step(1.0 / 60);
            if (tc->fired) firedAt = w.time().frame;
        }
        EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
    }
}

TEST_F(Timing, ZeroDelayAndZeroWaitEndInTheNextFrame) {
    duringNextFrame([&] {
        caller->invoke("Fire", 0);
        caller->startRoutine([](TmTyper* t) -> Routine {
            co_await waitSeconds(0);
            t->shown = "waited";
        }(typer));
    });
    EXPECT_EQ(caller->fired, 0);
    EXPECT_EQ(typer->shown, "");
    frames(1);
    EXPECT_EQ(caller->fired, 1);
    EXPECT_EQ(typer->shown, "waited");

    // A call that schedules itself again with no delay runs once per frame, not forever.
    gFired.clear();
    duringNextFrame([&] { caller->invoke("Again", 0); });
    frames(3);
    EXPECT_EQ(gFired.size(), 3u);
}

TEST_F(Timing, TypingEndsNPlusOneFramesAfterItsStart) {
    const std::string message = "Find a Mouse Trap";  // 17 characters
    uint64_t startFrame = 0;
    std::vector<size_t> lengths;
    duringNextFrame([&] {
        startFrame = world.time().frame;
        typer->startRoutine(typer->type(message, 0.0001f));
        lengths.push_back(typer->shown.size());  // the first step runs at the start call
    });
    for (int i = 0; i < 30; ++i) {
        frames(1);
        lengths.push_back(typer->shown.size());
    }
    for (size_t i = 0; i < message.size(); ++i) EXPECT_EQ(lengths[i], i + 1) << "frame " << i;
    EXPECT_EQ(typer->endedFrame, startFrame + message.size() + 1);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Timing, NothingAdvancesAtTimeScaleZero) {
    duringNextFrame([&] {
        caller->invoke("Fire", 0.1);
        typer->startRoutine(typer->type("abc", 0.0001f));
        world.setTimeScale(0);
    });
    frames(60);
    EXPECT_EQ(caller->fired, 0);
    EXPECT_EQ(typer->shown, "a");
    EXPECT_EQ(world.delayedCount(), 1u);
    double frozenAt = world.time().game;
    EXPECT_NEAR(frozenAt, 1.0 / 60, 1e-12);
    duringNextFrame([&] { world.setTimeScale(1); });
    uint64_t resumed = world.time().frame;
    // The frame that resumes began frozen; six more frames of 1/60 s reach the 0.1 s.
    EXPECT_EQ(frameWhen([&] { return caller->fired == 1; }), resumed + 6);
}

TEST_F(Timing, FirstOfTwoCallsDueInOneFrameFreezesTheSecond) {
    caller->freezeOnFire = true;
    duringNextFrame([&] {
        caller->invoke("Fire", 0.5);
        caller->invoke("Second", 0.5);
        typer->startRoutine(typer->type("xyz", 0.25f));
    });
    frameWhen([&] { return caller->fired == 1; });
    frames(30);
    EXPECT_EQ(gFired, (std::vector<std::pair<uint64_t, std::string>>{{31, "Fire"}}));
    EXPECT_EQ(typer->shown, "xy");  // its wait ended in frame 31 too, but the game froze first
    duringNextFrame([&] { world.setTimeScale(1); });
    EXPECT_EQ(gFired.back().second, "Second");
    EXPECT_EQ(typer->shown, "xyz");
}

TEST_F(Timing, CallsRunInDueOrderThenSchedulingOrderAndTwiceWhenScheduledTwice) {
    duringNextFrame([&] {
        caller->invoke("Second", 0.1);
        caller->invoke("Fire", 0.05);
        caller->invoke("Fire", 0.1);
        caller->invoke("Second", 0.1);
    });
    frames(10);
    std::vector<std::string> order;
    for (auto& [f, n] : gFired) order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"Fire", "Second", "Fire", "Second"}));
}

TEST_F(Timing, UnknownOrArgumentTakingOperationSchedulesNothing) {
    Trace trace;
    world.setTrace(&trace);
    caller->invoke("Fier", 1);
    caller->invoke("Takes", 1);
    EXPECT_EQ(world.delayedCount(), 0u);
    EXPECT_NE(trace.lines().find("has no operation \\\"Fier\\\""), std::string::npos) << trace.lines();
    world.setTrace(nullptr);
}

TEST_F(Timing, DelayedCallsOutliveDeactivationWhileRoutinesStop) {
    duringNextFrame([&] {
        obj->setActive(false);
        caller->setEnabled(false);
        caller->invoke("Fire", 0.1);  // from a component whose object is already inactive
    });
    EXPECT_EQ(frameWhen([&] { return caller->fired == 1; }), 7u);

    duringNextFrame([&] {
        obj->setActive(true);
        typer->startRoutine(typer->type("abcdef", 0.0001f));
        caller->invoke("Fire", 0.1);
    });
    frames(1);
    duringNextFrame([&] { obj->setActive(false); });  // before that frame's routine step
    frames(10);
    EXPECT_EQ(caller->fired, 2);
    EXPECT_EQ(typer->shown, "ab");
    EXPECT_EQ(world.routineCount(), 0u);
    // A routine cannot start on an inactive object.
    RoutineHandle h = typer->startRoutine(typer->type("q", 0));
    EXPECT_TRUE(h.done());
    EXPECT_EQ(typer->shown, "ab");
}

TEST_F(Timing, DestroyedComponentTakesItsCallsAndRoutinesWithIt) {
    duringNextFrame([&] {
        caller->invoke("Fire", 0.1);
        typer->startRoutine(typer->type("abcdef", 0.0001f));
    });
    EXPECT_EQ(world.delayedCount(), 1u);
    EXPECT_EQ(world.routineCount(), 1u);
    world.destroyNow(obj);
    EXPECT_EQ(world.delayedCount(), 0u);
    EXPECT_EQ(world.routineCount(), 0u);
    frames(10);
    EXPECT_TRUE(gFired.empty());
}

// A stage routine whose last step switches its own object off.
class TmStage : public Component {
public:
    int finishedSteps = 0;
    int copiesEnded = 0;
    Routine play(float wait) {
        co_await waitSeconds(wait);
        object().setActive(false);
        ++finishedSteps;  // still runs: the step goes on to its end
    }
};
PH_COMPONENT(TmStage, PH_FIELD(finishedSteps));

TEST_F(Timing, StepThatSwitchesOffItsOwnObjectFinishesAndEndsTheOtherCopy) {
    TmStage* stage = obj->addComponent<TmStage>();
    duringNextFrame([&] {
        stage->startRoutine(stage->play(0.1f));
        stage->startRoutine(stage->play(0.5f));
    });
    frames(40);
    EXPECT_EQ(stage->finishedSteps, 1);
    EXPECT_EQ(world.routineCount(), 0u);
    EXPECT_FALSE(obj->activeSelf());
}

TEST_F(Timing, RoutineWaitsForAFrameAConditionAndAnotherRoutine) {
    std::vector<uint64_t> at;
    bool flag = false;
    duringNextFrame([&] {
        RoutineHandle inner = typer->startRoutine(typer->type("ab", 0.0001f));  // ends 3 frames on
        caller->startRoutine([](World* w, std::vector<uint64_t>* at, bool* flag, RoutineHandle inner) -> Routine {
            co_await nextFrame();
            at->push_back(w->time().frame);
            co_await inner;
            at->push_back(w->time().frame);
            co_await waitUntil([flag] { return *flag; });
            at->push_back(w->time().frame);
        }(&world, &at, &flag, inner));
    });
    frames(6);
    duringNextFrame([&] { flag = true; });
    frames(1);
    // Started in frame 1: one frame on is 2; the inner routine ends in frame 4 and is
    // seen in the same routine step; the condition set in frame 8 is seen in frame 8.
    EXPECT_EQ(at, (std::vector<uint64_t>{2, 4, 8}));
}

}  // namespace
