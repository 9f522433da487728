// One frame from Begin to its end, as a recording System and a recording component
// see it: a row per step. Then the rules that hold across frames, as tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// One logged call. The frame number lets a finished log be cut into frames afterwards, and the
// game time lets a test check that the clock did not move while the frame ran.
struct Entry {
    uint64_t frame;
    double game;  // s, game time when it was noted
    std::string what;
};
// Shared by the components, the system and the handlers, so the order of entries is the order
// across all of them. A new OrderWorld empties it.
std::vector<Entry> gLog;

// Frame and time are read from the world at the moment of the call, so callbacks made while the
// first scene loads, before any step, are filed under frame 0.
void note(const World& w, std::string what) { gLog.push_back({w.time().frame, w.time().game, std::move(what)}); }

// Four decimals are enough to tell a running frame from a frozen one and hide float rounding: 1/60
// s gives "dt=0.0167", a zero delta gives "dt=0.0000".
std::string dt(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "dt=%.4f", double(seconds));
    return buf;
}

// The entries of one frame, in the order they were noted.
std::vector<std::string> frameLog(uint64_t frame) {
    std::vector<std::string> out;
    for (const Entry& e : gLog)
        if (e.frame == frame) out.push_back(e.what);
    return out;
}

// Logs every callback it gets, as "Name.callback" (Name: its label, else its object's).
class FoRecorder : public Component {
public:
    std::string label;
    // Null unless a test sets it; while null, or not yet done, the update entry carries no suffix.
    std::shared_ptr<AsyncLoad> load;  // its done flag shows in the every-frame call
    bool freezeInUpdate = false;      // sets the time scale to 0 in its every-frame call
    int steps = 0;

    // The label wins over the object's name because two recorders can sit on one object and would
    // otherwise write the same entries.
    void record(const std::string& what) { note(world(), (label.empty() ? object().name() : label) + "." + what); }
    void wake() override { record("wake"); }
    void onEnable() override { record("enable"); }
    void onDisable() override { record("disable"); }
    void start() override { record("start"); }
    void update() override {
        // Recorded before the freeze below, so the entry shows the delta this pass was given and
        // the new scale can only show in later steps of the frame.
        record("update " + dt(time().delta) + (load && load->done ? ", load done" : ""));
        if (freezeInUpdate) world().setTimeScale(0);
    }
    void lateUpdate() override { record("lateUpdate"); }
    void onGui() override { record("onGui"); }
    void onDestroy() override { record("destroy"); }

    void Ping() { record("Ping"); }
    void Pong() { record("Pong"); }
    // The pending state is read before the cancel; the other way round the entry would say "no"
    // whatever had been waiting.
    void CancelPing() {
        record(std::string("CancelPing, Ping pending: ") + (isInvoking("Ping") ? "yes" : "no"));
        cancelInvoke("Ping");
    }
    // An endless routine that acts once per resume, so `steps` equals the number of frames in
    // which it was resumed. The part before the first wait runs in the frame that started it,
    // which is why "routine starts" is absent from the frame 2 rows.
    Routine stepper() {
        record("routine starts");
        for (;;) {
            co_await nextFrame();
            ++steps;
            record("routine step");
        }
    }
    // Every 0.05 s of game time (three frames at 60 fps).
    Routine ticker(std::string name) {
        // The name is a by-value parameter, so the coroutine keeps its own copy across waits; a
        // reference to the caller's temporary string would dangle after the first suspension.
        // Entries go out under the component whose method this is, whichever component started the
        // routine.
        for (;;) {
            co_await waitSeconds(0.05);
            record(name);
        }
    }
};
// Ping, Pong and CancelPing are listed as ops because the tests hand them to invoke, isInvoking
// and cancelInvoke by name, as strings.
PH_COMPONENT(FoRecorder, PH_FIELD(label), PH_OP(Ping), PH_OP(Pong), PH_OP(CancelPing));

// Writes to the same log as the components, which is what makes the place of each system step
// among the component passes checkable.
class FoSystem : public System {
public:
    void input(World& w) override { note(w, "system.input"); }
    void motion(World& w, float d) override { note(w, "system.motion " + dt(d)); }
    void physics(World& w, float d) override { note(w, "system.physics " + dt(d)); }
    void render(World& w) override { note(w, "system.render"); }
    // The object's name can still be read here, although its components have already had their
    // destroy callback.
    void objectDestroyed(Object& o) override { note(o.world(), "system.objectDestroyed " + o.name()); }
};

// Only `calls` is compared; `step` is a heading for the failure message.
struct Row {
    const char* step;
    std::vector<std::string> calls;
};

// Joins the rows into one list to match a frame's log, so {a}, {b, c} becomes a, b, c. The
// comparison therefore checks the order of calls, while the borders between rows are
// documentation.
std::vector<std::string> flatten(const std::vector<Row>& rows) {
    std::vector<std::string> out;
    for (const Row& r : rows) out.insert(out.end(), r.calls.begin(), r.calls.end());
    return out;
}

std::string describe(const std::vector<Row>& rows) {
    std::string s = "expected, by step:\n";
    for (const Row& r : rows) {
        s += std::string("  ") + r.step + ":";
        for (const std::string& c : r.calls) s += " [" + c + "]";
        s += "\n";
    }
    return s;
}

// A base class and not a member of OrderWorld: bases are built in the order listed and destroyed
// in reverse, after all members. As a member, the system would be gone before the CaseWorld base
// closed its world, which still holds a pointer to it.
struct HasSystem {
    FoSystem system;
};

// A world with the recording system and scenes built in code; `at(n, fn)` runs `fn` at
// the input point of frame n. The system comes first, so it outlives the world's
// closing callbacks.
struct OrderWorld : HasSystem, CaseWorld {
    // Entries stay in the list after running and are matched by exact frame number; several for
    // one frame run in the order they were added. A function run from here must not call `at`,
    // since growing the vector would invalidate the loop that is walking it.
    std::vector<std::pair<uint64_t, std::function<void()>>> inputs;

    OrderWorld() {
        // Tests that loop over cases build one OrderWorld per case, so this also drops what the
        // previous case logged, its closing callbacks included.
        gLog.clear();
        world.addSystem(&system);
        world.setInputHandler([this] {
            for (auto& [frame, fn] : inputs)
                if (frame == world.time().frame) fn();
        });
    }
    void at(uint64_t frame, std::function<void()> fn) { inputs.emplace_back(frame, std::move(fn)); }
    FoRecorder* recorder(Scene& s, const char* name, bool active = true) {
        Object* o = world.createObject(name, nullptr, &s);
        o->setActive(active);
        return o->addComponent<FoRecorder>();
    }
    // The target is an absolute frame number: runTo(2) followed by runTo(3) makes one more step,
    // and a frame already reached makes none. The fixed step of 1/60 s is what the frame
    // arithmetic in the tests rests on.
    void runTo(uint64_t frame) {
        while (world.time().frame < frame) world.step(1.0 / 60);
    }
};

// --- the full frame ----------------------------------------------------------------

TEST(FrameOrder, EveryStepOfAFrameInOrder) {
    OrderWorld ow;
    FoRecorder *rec = nullptr, *late = nullptr, *doomed = nullptr;
    // The pointers are filled in when the scene is built, during load(), so they can be used only
    // after the load has succeeded.
    ow.scenes.add("S", [&](World&, Scene& s) {
        rec = ow.recorder(s, "Rec");
        late = ow.recorder(s, "Late", false);  // switched on in frame 1: starts in frame 2
        doomed = ow.recorder(s, "Doomed");
    });
    ow.scenes.add("Next", [&](World&, Scene& s) { ow.recorder(s, "Fresh"); });
    ASSERT_TRUE(ow.load());
    // Everything asked for here comes to fruition in frame 2: the start of the newly active
    // object, the zero-delay call, the first step after the routine's wait, and the delivery of
    // the background load. That is how one frame gets to show every step.
    ow.at(1, [&] {
        late->object().setActive(true);
        rec->invoke("Ping", 0);
        rec->startRoutine(rec->stepper());
        rec->load = ow.world.loadSceneAsync("Next");
    });
    ow.at(2, [&] {
        // Still "pending" here, yet "load done" in the update of the same frame: the result is
        // delivered between the input step and the every-frame pass.
        note(ow.world, std::string("input handler, load ") + (rec->load->done ? "done" : "pending"));
        // Only marks the object. Doomed still takes part in the update, late and GUI passes and
        // leaves at the end of the frame.
        ow.world.destroy(&doomed->object());
    });
    ow.world.setEndOfFrameHandler([&] { note(ow.world, "end-of-frame handler"); });
    ow.runTo(2);

    // The steps are numbered from 2 because the first one, the begin, makes no call that could be
    // logged; the loop after the comparison checks it through the recorded times.
    const std::vector<Row> rows = {
        {"2. start pass", {"Late.start"}},
        {"3. input: the handler, the systems, then background results", {"input handler, load pending", "system.input"}},
        {"4. every-frame pass, in creation order",
         {"Rec.update dt=0.0167, load done", "Late.update dt=0.0167", "Doomed.update dt=0.0167"}},
        {"5. delayed calls", {"Rec.Ping"}},
        {"6. routines", {"Rec.routine step"}},
        {"7. platform motion", {"system.motion dt=0.0167"}},
        {"8. late pass", {"Rec.lateUpdate", "Late.lateUpdate", "Doomed.lateUpdate"}},
        {"9. physics", {"system.physics dt=0.0167"}},
        {"10. GUI pass", {"Rec.onGui", "Late.onGui", "Doomed.onGui"}},
        {"11. render", {"system.render"}},
        {"12. end of frame: the marked object goes", {"Doomed.disable", "Doomed.destroy", "system.objectDestroyed Doomed"}},
        {"12. end of frame: then the background load's switch",
         {"Rec.disable", "Rec.destroy", "system.objectDestroyed Rec", "Late.disable", "Late.destroy",
          "system.objectDestroyed Late", "Fresh.wake", "Fresh.enable"}},
        {"after the frame: the end-of-frame handler (script watches)", {"end-of-frame handler"}},
    };
    EXPECT_EQ(frameLog(2), flatten(rows)) << describe(rows);
    // 1. begin: the frame is counted and its game time fixed before anything runs.
    for (const Entry& e : gLog) {
        if (e.frame == 2) {
            // Two steps of 1/60 s. Comparing every entry, the input handler's as well as the last
            // handler's, shows that game time holds one value throughout the frame.
            EXPECT_DOUBLE_EQ(e.game, 2.0 / 60) << e.what;
        }
    }

    // Fresh woke at the end of frame 2, so its start falls in frame 3, ahead of its first update.
    // The list also shows that nothing of Rec is left: its routine went with the old scene.
    ow.runTo(3);
    EXPECT_EQ(frameLog(3), (std::vector<std::string>{"Fresh.start", "system.input", "Fresh.update dt=0.0167",
                                                     "system.motion dt=0.0167", "Fresh.lateUpdate",
                                                     "system.physics dt=0.0167", "Fresh.onGui", "system.render",
                                                     "end-of-frame handler"}));
}

TEST(FrameOrder, AtTimeScaleZeroTheEveryFramePassRunsWithDeltaZeroAndMotionAndPhysicsGetZero) {
    struct Case {
        const char* what;
        bool freezeAtInput;  // else the every-frame call freezes the game
        std::vector<std::string> frame2;
    };
    // The cases differ only in the update entry. Motion and physics get zero in both, since they
    // follow the scale as it stands when they run. The missing "Rec.Ping" and "Rec.routine step"
    // matter as much as the entries listed.
    const Case cases[] = {
        {"the scale is 0 for the whole frame",
         true,
         {"system.input", "Rec.update dt=0.0000", "system.motion dt=0.0000", "Rec.lateUpdate", "system.physics dt=0.0000",
          "Rec.onGui", "system.render"}},
        {"the scale drops to 0 in the every-frame pass: the delta read there was fixed at Begin",
         false,
         {"system.input", "Rec.update dt=0.0167", "system.motion dt=0.0000", "Rec.lateUpdate", "system.physics dt=0.0000",
          "Rec.onGui", "system.render"}},
    };
    for (const Case& c : cases) {
        OrderWorld ow;
        FoRecorder* rec = nullptr;
        ow.scenes.add("S", [&](World&, Scene& s) { rec = ow.recorder(s, "Rec"); });
        ASSERT_TRUE(ow.load());
        ow.at(1, [&] {
            rec->invoke("Ping", 0);            // due in frame 2
            rec->startRoutine(rec->stepper());  // its wait ends in frame 2
            if (c.freezeAtInput) ow.world.setTimeScale(0);
        });
        // Set in frame 2 and not earlier, so in the second case frame 1 runs at full speed and the
        // freeze falls between frame 2's update and its delayed calls.
        ow.at(2, [&] { rec->freezeInUpdate = !c.freezeAtInput; });
        ow.runTo(2);
        EXPECT_EQ(frameLog(2), c.frame2) << c.what << ": no delayed call, no routine step";
        // A frame's game time is fixed before its input point. Frozen at the input of frame 1, the
        // clock has already reached 1/60 and frame 2 adds nothing; frozen in frame 2's update, it
        // has already reached 2/60.
        const double frozen = c.freezeAtInput ? 1.0 / 60 : 2.0 / 60;
        EXPECT_DOUBLE_EQ(ow.world.time().game, frozen) << c.what;

        // Resumed at the next input point: what waited runs in that frame.
        ow.at(3, [&] {
            rec->freezeInUpdate = false;
            ow.world.setTimeScale(1);
        });
        ow.runTo(3);
        EXPECT_DOUBLE_EQ(ow.world.time().game, frozen) << c.what << ": frame 3 began frozen";
        auto log3 = frameLog(3);
        // Ping runs although game time has not advanced since the freeze: once the scale is back,
        // a call that is already due goes out in the same frame.
        EXPECT_NE(std::find(log3.begin(), log3.end(), "Rec.Ping"), log3.end()) << c.what;
        // One step and not two: the frozen frame held the routine back, and no missed step is made
        // up for.
        EXPECT_EQ(rec->steps, 1) << c.what;
    }
}

// --- rules across frames -------------------------------------------------------------

// What a component's pending delayed call and routine survive: 0.1 s from frame 1 is
// frame 7; a routine ticking every 0.05 s ticks in frames 4, 7 and 10.
TEST(FrameRules, DisabledOrKeptAComponentKeepsItsRoutinesAndDelayedCalls) {
    struct Case {
        const char* what;
        bool disable, keep;
    };
    for (Case c : {Case{"the component disabled", true, false}, Case{"its object kept across a load", false, true},
                   Case{"disabled and kept across a load", true, true}}) {
        OrderWorld ow;
        FoRecorder* k = nullptr;
        ow.scenes.add("S", [&](World&, Scene& s) { k = ow.recorder(s, "Keeper"); });
        ow.scenes.add("Next", [&](World&, Scene& s) { ow.world.createObject("Floor", nullptr, &s); });
        ASSERT_TRUE(ow.load());
        ow.at(1, [&] {
            k->invoke("Ping", 0.1);
            k->startRoutine(k->ticker("tick"));
        });
        // Frame 2 comes before anything is due, the first tick being in frame 4, so each entry
        // expected below has had to outlive the change.
        ow.at(2, [&] {
            if (c.disable) k->setEnabled(false);
            if (c.keep) {
                // The load itself waits for the end of the frame. Without the keep, the Keeper
                // would go with scene S and take its delayed call and routine along.
                ow.world.keepAcrossLoads(&k->object());
                ow.world.loadScene("Next");
            }
        });
        ow.runTo(10);
        std::vector<std::string> seen;
        // Only these two entries are compared, because the others, such as updates, rightly differ
        // between an enabled and a disabled component.
        for (const Entry& e : gLog)
            if (e.what == "Keeper.Ping" || e.what == "Keeper.tick") seen.push_back(std::to_string(e.frame) + " " + e.what);
        EXPECT_EQ(seen, (std::vector<std::string>{"4 Keeper.tick", "7 Keeper.Ping", "7 Keeper.tick", "10 Keeper.tick"}))
            << c.what;
        // Shows that the switch really took place; otherwise the cases with a load would pass
        // without testing anything.
        EXPECT_EQ(ow.world.activeScene()->name(), c.keep ? "Next" : "S") << c.what;
    }
}

TEST(FrameRules, TheStartPassRunsInCreationOrderNotInEnableOrder) {
    struct Case {
        const char* what;
        bool byObject;  // else the components are enabled
    };
    for (Case c : {Case{"objects switched on C, A, B", true}, Case{"components enabled C, A, B", false}}) {
        OrderWorld ow;
        FoRecorder *a = nullptr, *b = nullptr, *cc = nullptr;
        ow.scenes.add("S", [&](World&, Scene& s) {
            // The flag decides what is held back: either the objects start inactive with their
            // components enabled, or the objects are active and the loop below disables the
            // components.
            a = ow.recorder(s, "A", !c.byObject);
            b = ow.recorder(s, "B", !c.byObject);
            cc = ow.recorder(s, "C", !c.byObject);
            if (!c.byObject)
                for (FoRecorder* r : {a, b, cc}) r->setEnabled(false);
        });
        ASSERT_TRUE(ow.load());
        ow.at(1, [&] {
            // C, A, B is neither the creation order nor its reverse, so starts in the order A, B,
            // C can come from neither the order of enabling nor that order turned round.
            for (FoRecorder* r : {cc, a, b}) {
                if (c.byObject) r->object().setActive(true);
                else r->setEnabled(true);
            }
        });
        ow.runTo(2);
        std::vector<std::string> starts;
        for (const Entry& e : gLog)
            if (e.what.ends_with(".start")) starts.push_back(std::to_string(e.frame) + " " + e.what);
        EXPECT_EQ(starts, (std::vector<std::string>{"2 A.start", "2 B.start", "2 C.start"})) << c.what;
    }
}

// Two Pings and a Pong due in frame 4 (0.05 s from frame 1); two tickers owned by the
// keeper, and one the keeper defines but another component owns. `act` runs in frame 2.
TEST(FrameRules, CancellingCallsAndStoppingRoutines) {
    struct Case {
        const char* what;
        // `first` is the handle of the "first" ticker. It is passed by reference because it is
        // filled only in frame 1, after the case table has been built.
        std::function<void(FoRecorder& k, RoutineHandle& first)> act;
        std::vector<std::string> pending;  // isInvoking("Ping"), isInvoking("Pong") after `act`
        std::vector<std::string> frame4;
    };
    // Calls due at the same time go out in the order they were requested, hence Ping, Pong, Ping,
    // and before the routines. In the last case CancelPing is due at 2/60 + 0.033 = 0.0663 s and
    // the Pings at 1/60 + 0.05 = 0.0667 s. Both times lie after frame 3 (0.05 s), so all fall to
    // frame 4, with the cancel first.
    const Case cases[] = {
        {"nothing cancelled",
         [](FoRecorder&, RoutineHandle&) {},
         {"Ping", "Pong"},
         {"Keeper.Ping", "Keeper.Pong", "Keeper.Ping", "Keeper.first", "Keeper.second", "Keeper.theirs"}},
        {"cancelInvoke(\"Ping\") takes both Pings and leaves the Pong",
         [](FoRecorder& k, RoutineHandle&) { k.cancelInvoke("Ping"); },
         {"Pong"},
         {"Keeper.Pong", "Keeper.first", "Keeper.second", "Keeper.theirs"}},
        {"cancelAllInvokes",
         [](FoRecorder& k, RoutineHandle&) { k.cancelAllInvokes(); },
         {},
         {"Keeper.first", "Keeper.second", "Keeper.theirs"}},
        {"stopRoutine ends that one",
         [](FoRecorder& k, RoutineHandle& first) { k.stopRoutine(first); },
         {"Ping", "Pong"},
         {"Keeper.Ping", "Keeper.Pong", "Keeper.Ping", "Keeper.second", "Keeper.theirs"}},
        {"stopAllRoutines ends those it owns, not one it only defines",
         [](FoRecorder& k, RoutineHandle&) { k.stopAllRoutines(); },
         {"Ping", "Pong"},
         {"Keeper.Ping", "Keeper.Pong", "Keeper.Ping", "Keeper.theirs"}},
        {"a call due earlier in the same frame cancels one already taken for it",
         [](FoRecorder& k, RoutineHandle&) { k.invoke("CancelPing", 0.033); },  // 0.33 ms before the Pings
         {"Ping", "Pong"},
         {"Keeper.CancelPing, Ping pending: yes", "Keeper.Pong", "Keeper.first", "Keeper.second", "Keeper.theirs"}},
    };
    for (const Case& c : cases) {
        OrderWorld ow;
        FoRecorder *k = nullptr, *other = nullptr;
        ow.scenes.add("S", [&](World&, Scene& s) {
            k = ow.recorder(s, "Keeper");
            other = ow.recorder(s, "Other");
        });
        ASSERT_TRUE(ow.load());
        RoutineHandle first;
        ow.at(1, [&] {
            k->invoke("Ping", 0.05);
            k->invoke("Pong", 0.05);
            k->invoke("Ping", 0.05);
            first = k->startRoutine(k->ticker("first"));
            k->startRoutine(k->ticker("second"));
            // The ticker is k's method and logs as "Keeper", but `other` starts it and so owns it;
            // k->stopAllRoutines() leaves it running.
            other->startRoutine(k->ticker("theirs"));
        });
        ow.at(2, [&] { c.act(*k, first); });
        // Pauses after the action and before frame 4, while the calls that were not cancelled are
        // still waiting and isInvoking can be asked about them.
        ow.runTo(2);
        std::vector<std::string> pending;
        for (const char* op : {"Ping", "Pong"})
            if (k->isInvoking(op)) pending.push_back(op);
        EXPECT_EQ(pending, c.pending) << c.what;
        ow.runTo(4);
        std::vector<std::string> fired;
        // Drops the per-frame callbacks and keeps every other Keeper entry, so an unexpected call
        // or tick would still fail the comparison.
        for (const std::string& s : frameLog(4))
            if (s.starts_with("Keeper.") && !s.ends_with("update dt=0.0167") && !s.ends_with("lateUpdate") &&
                !s.ends_with("onGui"))
                fired.push_back(s);
        EXPECT_EQ(fired, c.frame4) << c.what;
        EXPECT_FALSE(k->isInvoking("Ping")) << c.what << ": nothing left after it ran";
    }
}

TEST(FrameRules, AComponentDestroyedAloneWaitsForTheEndOfTheFrame) {
    OrderWorld ow;
    FoRecorder *stays = nullptr, *goes = nullptr;
    ow.scenes.add("S", [&](World&, Scene& s) {
        // Both recorders share one object, so the labels are what tells their entries apart.
        Object* o = ow.world.createObject("Pair", nullptr, &s);
        stays = o->addComponent<FoRecorder>();
        stays->label = "Stays";
        goes = o->addComponent<FoRecorder>();
        goes->label = "Goes";
    });
    ASSERT_TRUE(ow.load());
    Ref<FoRecorder> ref = goes;
    // Taken inside frame 2, right after the request; once the frame has ended, the reference reads
    // absent and could no longer show that the component was there.
    bool presentAfterTheRequest = false;
    ow.at(2, [&] {
        ow.world.destroy(goes);
        presentAfterTheRequest = bool(ref);
    });
    ow.runTo(2);
    EXPECT_TRUE(presentAfterTheRequest);
    // Goes takes part in every pass after the request and leaves after the render. There is no
    // "system.objectDestroyed" entry, because the object itself stays.
    EXPECT_EQ(frameLog(2), (std::vector<std::string>{"system.input", "Stays.update dt=0.0167", "Goes.update dt=0.0167",
                                                     "system.motion dt=0.0167", "Stays.lateUpdate", "Goes.lateUpdate",
                                                     "system.physics dt=0.0167", "Stays.onGui", "Goes.onGui",
                                                     "system.render", "Goes.disable", "Goes.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(stays->object().destroyed());
    ow.runTo(3);
    EXPECT_EQ(frameLog(3), (std::vector<std::string>{"system.input", "Stays.update dt=0.0167", "system.motion dt=0.0167",
                                                     "Stays.lateUpdate", "system.physics dt=0.0167", "Stays.onGui",
                                                     "system.render"}));
}

TEST(FrameRules, LogSoundAndUrlTraceLines) {
    struct Case {
        const char* what;
        uint64_t frame;
        std::function<void(World&)> act;
        std::string line;
    };
    // The raw strings hold the JSON as written, so \" and \t are escapes expected in the output.
    // The link's log line needs the delimiter x because its text contains a closing bracket
    // followed by a quote, which would end a plain raw string early. That case expects two lines,
    // the event and then the log.
    const Case cases[] = {
        {"a log line", 1, [](World& w) { w.log("Teacher: \"caught\"\tagain"); },
         R"({"frame":1,"time":0.016666666666666666,"real":0.016666666666666666,"event":"log","text":"Teacher: \"caught\"\tagain"})"},
        {"a sound", 1, [](World& w) { w.traceSound("Blast", "Levels/Level1/Firecracker"); },
         R"({"frame":1,"time":0.016666666666666666,"real":0.016666666666666666,"event":"sound","clip":"Blast","source":"Levels/Level1/Firecracker"})"},
        {"a link (headless: traced, logged, not opened)", 1,
         [](World& w) { w.openUrl("https://example.com/app?id=1&x=\"y\""); },
         R"({"frame":1,"time":0.016666666666666666,"real":0.016666666666666666,"event":"url","url":"https://example.com/app?id=1&x=\"y\""})"
         "\n"
         R"x({"frame":1,"time":0.016666666666666666,"real":0.016666666666666666,"event":"log","text":"openUrl: https://example.com/app?id=1&x=\"y\" (not opened: no window)"})x"},
        {"a log line while the game is frozen: game time stands, real time goes on", 3,
         [](World& w) { w.log("paused"); },
         R"({"frame":3,"time":0.016666666666666666,"real":0.05,"event":"log","text":"paused"})"},
    };
    for (const Case& c : cases) {
        OrderWorld ow;
        ow.scenes.add("S", [&](World&, Scene&) {});
        ASSERT_TRUE(ow.load());
        Trace trace;
        trace.setClock(&ow.world.time());
        // Frozen at the input of frame 1, game time stays at 1/60 while real time reaches 3/60 =
        // 0.05 s in frame 3.
        if (c.frame > 1) ow.at(1, [&] { ow.world.setTimeScale(0); });
        ow.runTo(c.frame - 1);
        // Attached only once the earlier frames are over, so the exact comparison below sees the
        // lines of one frame and nothing from the load.
        ow.world.setTrace(&trace);
        ow.at(c.frame, [&] { c.act(ow.world); });
        ow.runTo(c.frame);
        // The trace was declared after the world holder and is destroyed before it, so the world
        // must let go of the pointer first.
        ow.world.setTrace(nullptr);
        EXPECT_EQ(trace.lines(), c.line + "\n") << c.what;
    }
}

}  // namespace
