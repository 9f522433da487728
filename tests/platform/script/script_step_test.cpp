// What a service adds to scripts without editing the script code: a step kind of its
// own (checked when the script is read, run at the Input point, spanning frames until
// done or timed out), values it publishes, and properties its classes declare.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/headless/headless.h"
#include "platform/script/script_step.h"
#include "tests/support/expr_cases.h"
#include "tests/support/trace_events.h"

using namespace ph;

namespace {

// --- a step that spans frames: drag an object toward a point -------------------------

// {"tst_drag": "path:Knob", "to": 0.5, "step": 0.125, "timeout": 1}: moves the knob
// along x by `step` m at each Input point until it is at `to`.
class TstDrag : public StepAction {
public:
    // Kept with its "path:" prefix, since the whole text is resolved as a reference when the step
    // runs.
    std::string path;
    float to = 0;      // m, x
    float step = 0.1f; // m a frame, > 0

    // What one reach of the step remembers between frames. It lives in the StepRun because run is
    // const: the parsed action holds only what the script says.
    struct Progress {
        Object* knob = nullptr;
        int frames = 0;
    };

    Status run(StepRun& r) const override {
        Progress& p = r.state<Progress>();
        // The knob is looked up once, on the first call, and later frames use the stored pointer.
        // A path that names no object therefore fails the run here and not when the script is
        // read.
        if (r.first()) {
            RefTarget t;
            std::string error;
            if (!resolveRefText(r.world(), path, t, error)) return r.fail(error);
            p.knob = t.object;
        }
        // Counts each call, the finishing one included: from 0 to 0.5 by 0.125 takes 4 frames.
        ++p.frames;
        Vec3 at = p.knob->position();
        // The last move lands on the target itself, so the test for the end below needs no
        // tolerance. From 0.375, 0.375 + 0.125 is not below 0.5, and x becomes 0.5. A knob already
        // beyond the target is put on it in one frame.
        at.x = at.x + step < to ? at.x + step : to;
        p.knob->setPosition(at);
        // Wait has the step called again at the next Input point. Done lets the script go on
        // within the same frame.
        if (at.x < to) return Status::Wait;
        r.world().log("dragged for " + std::to_string(p.frames) + " frame(s)");
        return Status::Done;
    }

    // Supplies the end of the timeout message. It can use the knob without a check because a step
    // only waits after run has found it.
    std::string timedOut(StepRun& r) const override {
        return "the knob is at x " + formatNumber(r.state<Progress>().knob->position().x, JsonValue::Precision::Float) +
               " after " + formatNumber(r.timeout(), JsonValue::Precision::Double) + " s";
    }
};

std::unique_ptr<StepAction> parseDrag(StepParse& p) {
    auto step = std::make_unique<TstDrag>();
    // Only the form of the reference is checked here. Whether the object exists is known when the
    // step runs.
    if (!p.value().isString() || !p.value().asString().starts_with("path:"))
        return p.error(p.value(), "tst_drag takes \"path:A/B\"; got " + p.value().dump());
    step->path = p.value().asString();
    const JsonValue* to = p.step().find("to");
    if (!to) return p.error(p.step(), "tst_drag needs \"to\": an x in m");
    if (!to->isNumber()) return p.error(*to, "\"to\" is an x in m; got " + to->dump());
    step->to = float(to->asNumber());
    if (const JsonValue* s = p.step().find("step")) {
        // A step of 0 would leave the knob where it is until the timeout, and a negative one would
        // drive it away from a target ahead.
        if (!s->isNumber() || s->asNumber() <= 0) return p.error(*s, "\"step\" is m a frame above 0; got " + s->dump());
        step->step = float(s->asNumber());
    }
    return step;
}
// The listed keys are the ones the step accepts besides its name and "timeout"; others are refused
// with a suggestion. The last argument is the timeout in seconds for a step that gives none.
PH_SCRIPT_STEP("tst_drag", &parseDrag, {"to", "step"}, 5);

// {"tst_hold": "x", "frames": N}: takes another kind's name as a key of its own, and
// waits that many frames.
class TstHold : public StepAction {
public:
    int64_t frames = 0;
    Status run(StepRun& r) const override {
        // Counts from the frame the step was reached in, so it needs no state of its own: reached
        // in frame 1 with 2 frames to wait, it is done in frame 3.
        return r.world().time().frame >= r.startFrame() + uint64_t(frames) ? Status::Done : Status::Wait;
    }
};

std::unique_ptr<StepAction> parseHold(StepParse& p) {
    const JsonValue* f = p.step().find("frames");
    if (!f || !f->isInt()) return p.error(p.step(), "tst_hold needs \"frames\"");
    auto step = std::make_unique<TstHold>();
    step->frames = int64_t(f->asNumber());
    return step;
}
// Also shows how a clash of names is settled: "frames" is a step kind too, but in a step with
// "tst_hold" it is read as this kind's key.
PH_SCRIPT_STEP("tst_hold", &parseHold, {"frames"});

// {"tst_even": "time.frame"}: an expectation of its own.
class TstEven : public StepAction {
public:
    Expr expr;
    Status run(StepRun& r) const override {
        JsonValue v;
        std::string error;
        // An expression that can't be read is a fault in the script and ends the run as
        // ScriptError. A value that is read but isn't even goes through failExpect below and ends
        // it as ExpectFailed.
        if (!expr.read(r.world(), v, error)) return r.fail(error);
        // The type is tested before the conversion, so text, null or a fraction fails the
        // expectation instead of being cut down to an integer.
        if (v.isInt() && int64_t(v.asNumber()) % 2 == 0) return Status::Done;
        return r.failExpect("expected an even number, got " + v.dump());
    }
};
// The plus sign turns the lambda into a plain function pointer. The expression is parsed with the
// script, so an unknown name in it is caught before the run.
PH_SCRIPT_STEP("tst_even", +[](StepParse& p) -> std::unique_ptr<StepAction> {
    auto step = std::make_unique<TstEven>();
    if (!p.expression(p.value(), step->expr)) return nullptr;
    return step;
});

class TstBoom : public StepAction {
public:
    // An exception leaving run must end the script with the step's line and kind in the message,
    // and must not escape from the runner.
    Status run(StepRun&) const override { throw std::runtime_error("boom"); }
};
PH_SCRIPT_STEP("tst_boom", +[](StepParse&) -> std::unique_ptr<StepAction> { return std::make_unique<TstBoom>(); });

// --- a class with declared properties ------------------------------------------------

class TstGauge : public Component {
public:
    float level = 0.25f;
    bool readProperty(std::string_view name, JsonValue& out) const override {
        // "fill" is a second name for level, so a write through either is seen through the other.
        if (name == "fill" || name == "secret") {  // "secret" is answered but not declared
            out = JsonValue::number(level, JsonValue::Precision::Float);
            return true;
        }
        return false;
    }
    bool writeProperty(std::string_view name, const JsonValue& v) override {
        // Returning false refuses the write. That covers a value that isn't a number and also
        // "secret", which can be read but not written.
        if (name != "fill" || !v.isNumber()) return false;
        level = float(v.asNumber());
        return true;
    }
};
PH_COMPONENT(TstGauge, PH_FIELD(level), PH_PROPERTY(fill));

// Declares "glow" without answering it, and no object in the scene carries it. It makes the name
// known, so that the tests can ask for it where nothing replies.
class TstLantern : public Component {};
PH_COMPONENT(TstLantern, PH_PROPERTY(glow));

// --- the harness -------------------------------------------------------------------------

struct StepHarness {
    // The world keeps pointers to the trace and the content. Both are declared before it and so
    // are destroyed after it; moving them below would leave the world closing with dangling
    // pointers.
    Trace trace;
    Content content;
    World world;
    HeadlessResult result;

    StepHarness() {
        content.addScene("Desk", R"({ "objects": [
            { "name": "Knob", "position": [0, 0, 0] },
            { "name": "Gauge", "components": [ { "type": "TstGauge" } ] } ] })");
        world.setLogToStderr(false);
        world.setTrace(&trace);
        world.setSceneSource(&content);
    }
    // Returns a reference to the harness's own result, which a second run would overwrite.
    HeadlessResult& run(std::string_view script) {
        HeadlessOptions o;
        o.scriptText = std::string(script);
        // The name that error messages put before the line number, as in "test.json:1".
        o.scriptName = "test.json";
        result = runHeadless(world, o);
        return result;
    }
    // Gives each event as its value in JSON form, "@" and its frame, so text keeps its quotes.
    // Every event of that name must carry the field, as the result of find is used unchecked.
    std::vector<std::string> events(std::string_view name, const char* field) const {
        std::vector<std::string> out;
        for (auto& v : test::traceEvents(trace, name)) out.push_back(v.find(field)->dump() + "@" + v.find("frame")->dump());
        return out;
    }
    float knobX() const { return world.find("Knob")->position().x; }
};

// --- steps -------------------------------------------------------------------------------

TEST(ScriptStepKinds, AStepSpansFramesUntilItsConditionHoldsThenTheNextRunsInThatFrame) {
    StepHarness r;
    // 0.125 m a frame from frame 1: at 0.5 in frame 4.
    auto& res = r.run(R"([ {"tst_drag": "path:Knob", "to": 0.5, "step": 0.125},
                           {"watch": "path:Knob.position"},
                           {"tst_drag": "path:Knob", "to": 0.875, "step": 0.125} ])");
    ASSERT_EQ(res.status, RunStatus::Ok) << res.message;
    // The second drag starts from 0.5 in the frame the first one ends: 0.625 in frame 4, 0.75 in
    // frame 5 and 0.875 in frame 6.
    EXPECT_EQ(res.frames, 6u);  // the second drag: frames 4, 5 and 6
    // Eighths are exact in binary, so the position can be compared without a tolerance.
    EXPECT_EQ(r.knobX(), 0.875f);
    EXPECT_EQ(r.events("log", "text"), (std::vector<std::string>{"\"dragged for 4 frame(s)\"@4",
                                                                  "\"dragged for 3 frame(s)\"@6"}))
        << "each reach of a step has its own state";
    ASSERT_FALSE(r.events("watch", "value").empty());
    EXPECT_EQ(r.events("watch", "value")[0], "[0.5,0,0]@4") << "the step after it ran in the frame it ended";
}

TEST(ScriptStepKinds, AStepStillWaitingAtItsTimeoutFailsTheRun) {
    struct Case {
        const char* step;
        // The frame the step is reached in counts as well. 0.05 s gives 1 + 3 = 4 frames and x = 4
        // * 0.125 = 0.5; 5 s gives 1 + 300 = 301 frames and x = 37.625.
        uint64_t frames;
        const char* message;
    } cases[] = {
        // 0.05 s is 3 frames after the frame it was reached in
        {R"({"tst_drag": "path:Knob", "to": 10, "step": 0.125, "timeout": 0.05})", 4,
         "test.json:1: tst_drag path:Knob: timed out: the knob is at x 0.5 after 0.05 s"},
        // the kind's own timeout, 5 s, when the step gives none
        {R"({"tst_drag": "path:Knob", "to": 100, "step": 0.125})", 301, "timed out: the knob is at x 37.625 after 5 s"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.step);
        StepHarness r;
        // A step follows the one that times out, so that a timeout which merely moved on to the
        // next step would show in the status.
        auto& res = r.run(std::string("[") + c.step + R"(, {"frames": 1}])");
        EXPECT_EQ(res.status, RunStatus::ScriptError);
        EXPECT_EQ(res.frames, c.frames);
        EXPECT_NE(res.message.find(c.message), std::string::npos) << res.message;
    }
}

TEST(ScriptStepKinds, FailuresOfARegisteredStepEndTheRunWithTheirKind) {
    struct Case {
        const char* script;
        RunStatus status;
        // Steps start in frame 1, so "frames": 1 brings the next step to frame 2, which is even,
        // and "frames": 2 brings it to frame 3, where the exception is thrown.
        uint64_t frames;
        const char* message;
    } cases[] = {
        {R"([{"frames": 1}, {"tst_even": "time.frame"}])", RunStatus::Ok, 2, ""},
        {R"([{"tst_even": "time.frame"}])", RunStatus::ExpectFailed, 1, "test.json:1: tst_even time.frame: expected an even number, got 1"},
        {"[{\"frames\": 2},\n {\"tst_boom\": true}]", RunStatus::ScriptError, 3, "test.json:2: tst_boom: threw: boom"},
        {R"([{"tst_drag": "path:Nowhere", "to": 0}])", RunStatus::ScriptError, 1, "no object at path \"Nowhere\""},
        // A kind's own key that is another kind's name: the kind that takes it is the action.
        {R"([{"frames": 2, "tst_hold": "x"}, {"tst_even": "time.frame"}])", RunStatus::ExpectFailed, 3, "got 3"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        StepHarness r;
        auto& res = r.run(c.script);
        EXPECT_EQ(res.status, c.status) << res.message;
        EXPECT_EQ(res.frames, c.frames);
        EXPECT_NE(res.message.find(c.message), std::string::npos) << res.message;
    }
}

TEST(ScriptStepKinds, ARegisteredStepIsCheckedWhenTheScriptIsRead) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"[{\"frames\": 1},\n {\"tst_drag\": \"path:Knob\"}]", "test.json:2: tst_drag needs \"to\": an x in m"},
        {R"([{"tst_drag": "Knob", "to": 0}])", "test.json:1: tst_drag takes \"path:A/B\"; got \"Knob\""},
        {"[{\"tst_drag\": \"path:Knob\",\n \"to\": [0, 0]}]", "test.json:2: \"to\" is an x in m; got [0,0]"},
        {R"([{"tst_drag": "path:Knob", "to": 0, "step": 0}])", "\"step\" is m a frame above 0; got 0"},
        {R"([{"tst_drag": "path:Knob", "to": 0, "timeout": -1}])", "\"timeout\" is unscaled seconds >= 0; got -1"},
        {R"([{"tst_drag": "path:Knob", "to": 0, "stp": 2}])",
         "unknown key \"stp\" in a tst_drag step (did you mean \"step\"?) (it takes: to, step, timeout)"},
        {R"([{"tst_darg": "path:Knob", "to": 0}])", "test.json:1: unknown step \"tst_darg\" (did you mean \"tst_drag\"?)"},
        {R"([{"to": 0, "step": 2}])", "a step needs one action"},
        {R"([{"tst_even": "time.frame", "tst_boom": 1}])", "a step has one action; this one has \"tst_even\" and \"tst_boom\""},
        {R"([{"frames": 1, "seconds": 1}])", "a step has one action; this one has \"frames\" and \"seconds\""},
        {R"([{"tst_even": "time.frames"}])", "tst_even: no value \"time.frames\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        StepHarness r;
        auto& res = r.run(c.script);
        EXPECT_EQ(res.status, RunStatus::ScriptError);
        EXPECT_EQ(res.frames, 0u) << "caught before the run";
        EXPECT_NE(res.message.find(c.message), std::string::npos) << res.message;
    }
}

// --- published values ----------------------------------------------------------------------

TEST(ScriptNamedValues, AValueAServicePublishesIsNamedCheckedReadAndWatched) {
    // Declared before the harness, like the counter, because the published function refers to it
    // for as long as the world may call it.
    int gears = 0;
    struct Counter : System {
        int* gears;
        void input(World&) override { ++*gears; }
    } counter;  // outlives the world, which calls it until it closes
    counter.gears = &gears;
    StepHarness r;
    // The function is called at each read, so scripts see the current count and not the one at the
    // time of publishing.
    r.world.namedValues().publish("toy.gears", [&] { return JsonValue::integer(gears); });
    r.world.namedValues().publish("toy.mode.name", [] { return JsonValue::string("idle"); });
    r.world.addSystem(&counter);
    // The script runs before the counter in each frame and so reads one less than the frame's
    // number. It first sees 4 in frame 5, which the last expectation confirms.
    auto& res = r.run(R"([ {"watch": ["toy.gears"]},
                           {"expect": "toy.mode.name", "equals": "idle"},
                           {"until": "toy.gears", "equals": 4, "timeout": 1},
                           {"expect": "time.frame", "equals": 5} ])");
    ASSERT_EQ(res.status, RunStatus::Ok) << res.message;
    // The system counts after the script's steps at each Input point.
    EXPECT_EQ(r.events("watch", "value"), (std::vector<std::string>{"0@1", "1@1", "2@2", "3@3", "4@4", "5@5"}));

    // The world is passed along because published names belong to it; they also supply the
    // suggestions in these messages.
    test::expectParseFaults(
        {
            {"toy.geers", "no value \"toy.geers\" (toy.gears, toy.mode.name) (did you mean \"toy.gears\"?)"},
            {"toi.gears", "no component class \"toi\" (did you mean \"toy\"?); published values go under toy"},
        },
        &r.world);
    Expr e;
    std::string error;
    EXPECT_FALSE(Expr::parse("toy.gears", e, error)) << "without the world nothing is published";
    ASSERT_TRUE(Expr::parse("toy.gears", e, error, &r.world)) << error;
    EXPECT_FALSE(e.write(r.world, JsonValue::integer(1), ValueContext{}, error));
    EXPECT_EQ(error, "toy.gears is read-only");
    // The expression parsed earlier stays usable after its value is gone: reading it still
    // succeeds and gives null.
    r.world.namedValues().withdraw("toy.gears");
    // Starts as 1 so that the null expected below has to come from the read.
    JsonValue v = JsonValue::integer(1);
    ASSERT_TRUE(e.read(r.world, v, error)) << error;
    EXPECT_TRUE(v.isNull()) << "a value withdrawn reads none";
}

// --- declared properties -----------------------------------------------------------------

TEST(ScriptProperties, APropertyIsNamedOnlyWhereARegistrationBlockDeclaresIt) {
    StepHarness r;
    // The write to fill goes through writeProperty into level, so the last line finds 0.5 in the
    // field although it was never set by that name.
    auto& res = r.run(R"([ {"expect": "TstGauge.fill", "equals": 0.25},
                           {"set": "path:Gauge.fill", "value": 0.5},
                           {"expect": "path:Gauge.fill", "equals": 0.5},
                           {"expect": "TstGauge.level", "equals": 0.5} ])");
    ASSERT_EQ(res.status, RunStatus::Ok) << res.message;

    // No world is given here: fields and properties come from the registration blocks, so these
    // names can be judged without one.
    test::expectParseFaults({
        // answered by readProperty, but declared nowhere
        {"TstGauge.secret", "TstGauge has no field \"secret\" (fields: level) nor property (fill)"},
        {"path:Gauge.secret", "is an object; \"secret\" is none of its subs"},
        // declared, but by another class
        {"TstGauge.glow", "TstGauge has no field \"glow\" (fields: level) and does not answer the property \"glow\""},
        {"TstGauge.fil", "(did you mean \"fill\"?)"},
    });
    // An object is asked through the components that declare the name.
    Expr e;
    std::string error;
    // The parse accepts "glow" because some class declares it, even though no component of Gauge
    // does. The reading then finds nobody to ask and gives null without an error.
    ASSERT_TRUE(Expr::parse("path:Gauge.glow", e, error)) << error;
    JsonValue v = JsonValue::integer(1);
    ASSERT_TRUE(e.read(r.world, v, error)) << error;
    EXPECT_TRUE(v.isNull());
}

}  // namespace
