// The engine's own script steps: store, load, frames, seconds, until, call, set,
// expect, watch. They register like any service's (script_step.h); docs/scripting.md
// describes them for QA.
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/script/expr.h"
#include "platform/script/script.h"
#include "platform/script/script_step.h"

namespace ph {

namespace {

using Status = StepAction::Status;

// Until steps without "timeout" give up after this much unscaled time.
constexpr double kUntilTimeout = 30;  // s

// --- store, load -----------------------------------------------------------------------

class StoreStep : public StepAction {
public:
    // Pairs of key and 32-bit whole number, kept in the order the script's object lists them and
    // written in that order.
    std::vector<std::pair<std::string, int>> values;

    Status run(StepRun& r) const override {
        // parseStore has refused everything that is not a whole number, so nothing can fail here
        // and the step is done in one go.
        for (auto& [k, v] : values) r.world().setInt(k, v);
        return Status::Done;
    }
};

// An empty object is refused like a wrong type, so a step that would store nothing is reported
// when the script is parsed and not passed over in the run.
std::unique_ptr<StepAction> parseStore(StepParse& p) {
    const JsonValue& m = p.value();
    p.setLabel("store");
    if (!m.isObject() || m.size() == 0) return p.error(m, "store takes an object of keys and whole numbers, as {\"Level\": 3}");
    auto step = std::make_unique<StoreStep>();
    for (auto& [k, v] : m.members()) {
        if (!v.isInt()) return p.error(v, "store \"" + k + "\": the store keeps whole numbers (32-bit); got " + v.dump());
        step->values.emplace_back(k, int(v.asNumber()));
    }
    return step;
}

// Holds a build index that parseLoad has already checked against the build list, so run does no
// lookup and has no failure of its own.
class LoadStep : public StepAction {
public:
    int scene = -1;  // build index

    Status run(StepRun& r) const override {
        // The step is done as soon as the load is asked for. A later step that needs something
        // from the new scene should wait for it with until, which puts up with a class that has no
        // instance yet.
        r.world().loadScene(scene);
        return Status::Done;
    }
};

// Takes a build index or a scene name and turns both into an index while parsing. A number in
// quotes is a name: 2 is the third scene, "2" is a scene called 2.
std::unique_ptr<StepAction> parseLoad(StepParse& p) {
    const JsonValue& m = p.value();
    p.setLabel("load " + (m.isString() ? m.asString() : m.dump()));
    const SceneSource* source = p.scenes();
    if (!source) return p.error(m, "load: there is no build list");
    auto step = std::make_unique<LoadStep>();
    if (m.isInt()) {
        int i = int(m.asNumber());
        // With three scenes in the build list, 0 to 2 pass and 3 is refused.
        if (i < 0 || i >= source->sceneCount()) return p.error(m, "load: no scene with build index " + m.dump());
        step->scene = i;
        return step;
    }
    if (!m.isString()) return p.error(m, "load takes a scene name or build index; got " + m.dump());
    step->scene = source->sceneIndex(m.asString());
    if (step->scene < 0) {
        std::string names;
        // The message lists the build list's names, so a misspelt scene can be put right from the
        // error alone.
        for (int i = 0; i < source->sceneCount(); ++i) names += (i ? ", " : "") + source->sceneName(i);
        return p.error(m, "load: no scene \"" + m.asString() + "\" in the build list (" + names + ")");
    }
    return step;
}

// --- frames, seconds -------------------------------------------------------------------

std::string mostFrames() { return " (at most " + std::to_string(kMaxFrames) + ")"; }

// Finishes the frame it is reached in and goes on at the Input point `frames` later.
class WaitFrames : public StepAction {
public:
    // Counted from the frame the step started in; 0 lets the run go on in that same frame. The
    // seconds step fills it too.
    int64_t frames = 0;

    Status run(StepRun& r) const override {
        // With a start at frame 100 and frames = 3, this waits at 100, 101 and 102 and is done at
        // 103. Using >= rather than == ends the wait even if the exact frame is not seen.
        // parseFrames keeps the count below 2^63, which leaves the unsigned sum room for the start
        // frame.
        return r.world().time().frame >= r.startFrame() + uint64_t(frames) ? Status::Done : Status::Wait;
    }
};

std::unique_ptr<StepAction> parseFrames(StepParse& p) {
    const JsonValue& m = p.value();
    p.setLabel("frames " + m.dump());
    // The floor test refuses fractions such as 2.5. An infinite number would pass it, and is
    // caught by the range test that follows.
    if (!m.isNumber() || std::floor(m.asNumber()) != m.asNumber() || m.asNumber() < 0)
        return p.error(m, "frames takes a whole number >= 0; got " + m.dump());
    // 2^63 is exact as a double, and every whole double below it is an int64.
    if (!(m.asNumber() < 0x1p63))
        return p.error(m, "frames: " + m.dump() + " is more frames than a run can count" + mostFrames());
    auto step = std::make_unique<WaitFrames>();
    // The cast is exact: the value is whole, not negative and below 2^63, by the two tests above.
    step->frames = int64_t(m.asNumber());
    return step;
}

// Seconds become a frame count at parse time, from the script's fps, and then wait as a
// WaitFrames. The wait therefore follows frames, and time.scale does not stretch it.
std::unique_ptr<StepAction> parseSeconds(StepParse& p) {
    const JsonValue& m = p.value();
    p.setLabel("seconds " + m.dump());
    if (!m.isNumber() || m.asNumber() < 0) return p.error(m, "seconds takes a number >= 0; got " + m.dump());
    auto step = std::make_unique<WaitFrames>();
    if (!framesInSeconds(m.asNumber(), p.fps(), step->frames))  // unscaled: the fixed step's frames
        return p.error(m, "seconds: " + m.dump() + " s at " + formatNumber(p.fps(), JsonValue::Precision::Double) +
                              " fps is more frames than a run can count" + mostFrames());
    return step;
}

// --- until, expect, set --------------------------------------------------------------

// "equals" and "within" of an until or an expect.
struct Comparison {
    // A flag of its own, because null is a value a script may want to compare with: it is what an
    // expression reads when there is nothing there.
    bool hasEquals = false;
    JsonValue equals;
    // -1 means that no "within" was given. Zero cannot mean that, since it is a tolerance a script
    // may ask for.
    double within = -1;  // >= 0: numbers compare within this

    // Without "equals" only true and numbers other than 0 hold; null, strings and lists do not. An
    // object reads as its own active flag, so an until on "tag:Door" waits until the object exists
    // and is active.
    bool holds(const JsonValue& v) const {
        if (hasEquals) return valuesEqual(v, equals, within);
        return (v.isBool() && v.asBool()) || (v.isNumber() && v.asNumber() != 0);
    }

    // Reads the keys beside the expression. On false the message has already gone to p.error, so
    // the caller only returns null. An until may leave "equals" out; an expect may not.
    bool parse(StepParse& p, bool needEquals) {
        const JsonValue& step = p.step();
        if (const JsonValue* eq = step.find("equals")) {
            hasEquals = true;
            equals = *eq;
        } else if (needEquals) {
            p.error(step, p.action() + " needs \"equals\"");
            return false;
        }
        if (const JsonValue* w = step.find("within")) {
            if (!w->isNumber() || w->asNumber() < 0) {
                p.error(*w, "\"within\" is a number >= 0; got " + w->dump());
                return false;
            }
            // A tolerance without a value to be near would have no effect, so it is an error
            // rather than ignored.
            if (!hasEquals) {
                p.error(*w, "\"within\" goes with \"equals\"");
                return false;
            }
            within = w->asNumber();
        }
        return true;
    }
};

// Reads its expression each time it is run and waits until the comparison holds. The time limit is
// not kept here: it comes from the step's registration, and the runner asks timedOut for the words
// to report.
class UntilStep : public StepAction {
public:
    Expr expr;
    Comparison cmp;

    Status run(StepRun& r) const override {
        JsonValue v;
        std::string error;
        // A class with no instance yet reads none: the wait goes on (a scene may be loading).
        if (!expr.read(r.world(), v, error, Expr::Missing::None)) return r.fail(error);
        return cmp.holds(v) ? Status::Done : Status::Wait;
    }

    // Reads the expression once more, so that the report shows the value at the time of giving up.
    // If that read fails, its error text takes the value's place.
    std::string timedOut(StepRun& r) const override {
        JsonValue v;
        std::string error;
        if (!expr.read(r.world(), v, error, Expr::Missing::None)) v = JsonValue::string(error);
        return "still " + v.dump() + " after " + formatNumber(r.timeout(), JsonValue::Precision::Double) + " s (unscaled)" +
               (cmp.hasEquals ? ", waiting for " + cmp.equals.dump() : std::string(", waiting for a true value"));
    }
};

// The expression is parsed first and the comparison only if that worked, so a step with both wrong
// reports the expression.
std::unique_ptr<StepAction> parseUntil(StepParse& p) {
    auto step = std::make_unique<UntilStep>();
    if (!p.expression(p.value(), step->expr) || !step->cmp.parse(p, false)) return nullptr;
    return step;
}

// Checks once: the answer is Done or a failure, never Wait. To let a value settle first, a script
// puts an until before it.
class ExpectStep : public StepAction {
public:
    Expr expr;
    Comparison cmp;

    Status run(StepRun& r) const override {
        JsonValue actual;
        std::string error;
        // Unlike until, this does not ask for a missing instance to read as none. An expression
        // that cannot be read fails through fail, a value that differs through failExpect, which
        // keeps the two apart.
        if (!expr.read(r.world(), actual, error)) return r.fail(error);
        if (cmp.holds(actual)) return Status::Done;
        std::string within = cmp.within >= 0 ? " within " + formatNumber(cmp.within, JsonValue::Precision::Double) : "";
        // Printing cmp.equals is valid because parseExpect demands it.
        return r.failExpect("expected " + cmp.equals.dump() + within + ", got " + actual.dump());
    }
};

std::unique_ptr<StepAction> parseExpect(StepParse& p) {
    auto step = std::make_unique<ExpectStep>();
    if (!p.expression(p.value(), step->expr) || !step->cmp.parse(p, true)) return nullptr;
    return step;
}

// Keeps the value as the script wrote it. Whether it suits the target is known only when
// Expr::write meets the field, so a wrong type, or a read-only target such as time.frame, fails in
// the run and not in parsing.
class SetStep : public StepAction {
public:
    Expr expr;
    JsonValue value;

    Status run(StepRun& r) const override {
        std::string error;
        if (!expr.write(r.world(), value, r.values(), error)) return r.fail(error);
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseSet(StepParse& p) {
    auto step = std::make_unique<SetStep>();
    if (!p.expression(p.value(), step->expr)) return nullptr;
    // Tested for presence only: any JSON value is accepted here, null included.
    const JsonValue* value = p.step().find("value");
    if (!value) return p.error(p.step(), "set needs a \"value\"");
    step->value = *value;
    return step;
}

// --- watch ---------------------------------------------------------------------------

class WatchStep : public StepAction {
public:
    std::vector<Expr> exprs;

    // Hands the expressions to the run in order and stops at the first one it refuses; those
    // before it stay watched.
    Status run(StepRun& r) const override {
        for (const Expr& e : exprs)
            if (!r.watch(e)) return Status::Failed;
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseWatch(StepParse& p) {
    const JsonValue& m = p.value();
    p.setLabel("watch");
    // One string and an array of strings become the same list. The pointers lead into the script's
    // JSON and are used only within this function.
    std::vector<const JsonValue*> items;
    if (m.isString()) items.push_back(&m);
    else if (m.isArray() && m.size() > 0)
        for (auto& i : m.items()) items.push_back(&i);
    else return p.error(m, "watch takes an expression or an array of them; got " + m.dump());
    auto step = std::make_unique<WatchStep>();
    // Errors are gathered rather than returned at once, so one parse reports each bad expression
    // in the array. A single bad one still voids the whole step.
    bool ok = true;
    for (const JsonValue* i : items) {
        Expr e;
        if (!i->isString()) {
            p.error(*i, "watch: an expression is a string; got " + i->dump());
            ok = false;
        } else if (!p.expression(*i, e)) {
            ok = false;
        } else {
            step->exprs.push_back(std::move(e));
        }
    }
    if (!ok) return nullptr;
    return step;
}

// --- call ----------------------------------------------------------------------------

// Checks an argument against its parameter before the run; references are resolved
// when the call runs.
bool checkArg(const ParamDesc& p, const JsonValue& v, std::string& error) {
    // What passes here is what CallStep::convert relies on, since it converts without testing
    // types again. A kind added to one needs its case in the other.
    switch (p.kind) {
        case ParamKind::Bool:
            if (v.isBool() || (v.isNumber() && (v.asNumber() == 0 || v.asNumber() == 1))) return true;
            error = "expected true or false, got " + v.dump();
            return false;
        case ParamKind::Int:
            if (v.isInt()) return true;
            error = "expected a whole number, got " + v.dump();
            return false;
        case ParamKind::Float:
            // The test is made on the 32-bit value the operation will get: 1e39 is a finite double
            // but lies beyond a float's range of about 3.4e38, so it is refused.
            if (v.isNumber() && std::isfinite(float(v.asNumber()))) return true;
            error = v.isNumber() ? v.dump() + " is not finite as a 32-bit float" : "expected a number, got " + v.dump();
            return false;
        case ParamKind::String:
            if (v.isString()) return true;
            error = "expected a string, got " + v.dump();
            return false;
        case ParamKind::Object:
        case ParamKind::Component:
            // Only the form can be judged now. Whether the object exists, and has the right
            // component, depends on the scene at the time of the call.
            if (v.isNull() || (v.isString() && (v.asString().starts_with("tag:") || v.asString().starts_with("path:"))))
                return true;
            error = "expected \"tag:NAME\", \"path:A/B\" or null, got " + v.dump();
            return false;
    }
    return false;
}

// An operation found in the registry at parse time, with its arguments still as JSON. The instance
// and any references are looked up on every run, because objects come and go with scenes.
class CallStep : public StepAction {
public:
    const ClassInfo* cls = nullptr;
    std::string path;  // Type@path; empty for the one instance
    const OpInfo* op = nullptr;
    std::vector<JsonValue> args;

    Status run(StepRun& r) const override {
        World& world = r.world();
        std::string error;
        Component* self = nullptr;
        // A static operation is called with a null self and needs no instance. Any other needs
        // exactly one: none and several both fail, with the message findOneComponent wrote.
        if (!op->isStatic && findOneComponent(world, *cls, path, self, &error) != Lookup::Found) return r.fail(error);
        // Room for two arguments, so an operation may have at most two parameters. parseCall has
        // made the argument count equal to the operation's parameter count, which also keeps
        // op->params[i] in range.
        OpArg a[2];
        for (size_t i = 0; i < args.size(); ++i)
            if (!convert(world, op->params[i], args[i], a[i], error)) return r.fail("argument " + std::to_string(i + 1) + ": " + error);
        op->call(self, a);  // a throw fails the run, as the runner guards every step
        return Status::Done;
    }

private:
    static bool convert(World& world, const ParamDesc& p, const JsonValue& v, OpArg& a, std::string& error) {
        a.kind = p.kind;
        switch (p.kind) {
            // checkArg let through true, false, 0 and 1, so any other number cannot arrive here.
            case ParamKind::Bool: a.b = v.isBool() ? v.asBool() : v.asNumber() != 0; return true;
            case ParamKind::Int: a.i = int(v.asNumber()); return true;
            case ParamKind::Float: a.f = float(v.asNumber()); return true;
            case ParamKind::String: a.s = v.asString(); return true;
            case ParamKind::Object:
            case ParamKind::Component: break;
        }
        if (v.isNull()) return true;
        RefTarget target;
        // The text may carry a class, as "path:House/Door#Lever". The target then holds the
        // component as well as its object.
        if (!resolveRefText(world, v.asString(), target, error)) return false;
        Object* on = target.object ? target.object : &target.component->object();
        if (p.kind == ParamKind::Object) {
            a.o = on;
            return true;
        }
        a.c = p.fromObject(on);
        // Without a class in the text, whatever component of the parameter's type the object has
        // will do. With one, it must be that same component: "#Lock" given for a Lever parameter
        // fails even if the object also has a Lever.
        if (a.c && (!target.component || a.c == target.component)) return true;
        error = target.component ? v.asString() + " is a " + target.component->className() + ", not a " + p.typeName
                                 : on->path() + " has no " + p.typeName;
        return false;
    }
};

std::unique_ptr<StepAction> parseCall(StepParse& p) {
    const JsonValue& m = p.value();
    if (!m.isString()) return p.error(m, "call takes \"Type.Op\" or \"Type@path.Op\"; got " + m.dump());
    const std::string& text = m.asString();
    // The last dot is the one that splits, so a path may hold dots: "Door@Level 1.5/Front.Open"
    // gives the head "Door@Level 1.5/Front" and the operation "Open". Expressions differ: there
    // the first dot ends the path.
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
        return p.error(m, "call takes \"Type.Op\" or \"Type@path.Op\"; got \"" + text + "\"");
    auto step = std::make_unique<CallStep>();
    std::string head = text.substr(0, dot), opName = text.substr(dot + 1);
    std::string className = head;
    if (size_t at = head.find('@'); at != std::string::npos) {
        className = head.substr(0, at);
        step->path = head.substr(at + 1);
        if (step->path.empty()) return p.error(m, "call \"" + text + "\": name the object after '@'");
    }
    step->cls = Registry::get().findClass(className);
    if (!step->cls) return p.error(m, "call: no component class \"" + className + "\"");
    // Looked up by name only; the arguments are matched against the parameters further down. An
    // operation kept for clip events is not found here and gets a message of its own.
    step->op = step->cls->op(opName);
    if (!step->op && step->cls->eventOp(opName))
        return p.error(m, "call: " + step->cls->name + "." + opName +
                              " is called by clip events only; scripts and buttons cannot call it");
    if (!step->op) {
        std::string ops;
        for (auto& o : step->cls->ops)
            if (!o.eventsOnly) ops += (ops.empty() ? "" : ", ") + o.name;
        return p.error(m, "call: " + step->cls->name + " has no operation \"" + opName + "\" (operations: " +
                              (ops.empty() ? "none" : ops) + ")");
    }
    const OpInfo& op = *step->op;
    const JsonValue* args = p.step().find("args");
    if (args && !args->isArray()) return p.error(*args, "\"args\" is an array; got " + args->dump());
    // Left out, "args" is the same as an empty array, which suits an operation without parameters
    // and fails the count below for any other.
    if (args) step->args = args->items();
    if (step->args.size() != op.params.size()) {
        std::string sig;
        for (auto& par : op.params) sig += (sig.empty() ? "" : ", ") + par.typeName;
        return p.error(args ? *args : m, "call " + text + ": takes " + std::to_string(op.params.size()) + " argument(s) (" +
                                             sig + "), got " + std::to_string(step->args.size()));
    }
    for (size_t i = 0; i < step->args.size(); ++i) {
        std::string error;
        if (!checkArg(op.params[i], step->args[i], error))
            return p.error(step->args[i], "call " + text + ": argument " + std::to_string(i + 1) + " (" +
                                              op.params[i].typeName + "): " + error);
    }
    return step;
}

}  // namespace

// Ties each step's name to its parser. The list in braces names the extra keys that parser looks
// up in the step, so the two must be changed together. Only until has a default timeout, as its
// wait may never end by itself; frames and seconds end by their count.
PH_SCRIPT_STEP("store", &parseStore);
PH_SCRIPT_STEP("load", &parseLoad);
PH_SCRIPT_STEP("frames", &parseFrames);
PH_SCRIPT_STEP("seconds", &parseSeconds);
PH_SCRIPT_STEP("until", &parseUntil, {"equals", "within"}, kUntilTimeout);
PH_SCRIPT_STEP("call", &parseCall, {"args"});
PH_SCRIPT_STEP("set", &parseSet, {"value"});
PH_SCRIPT_STEP("expect", &parseExpect, {"equals", "within"});
PH_SCRIPT_STEP("watch", &parseWatch);

}  // namespace ph
