/*
 * Turns script text into checked steps and then carries them out frame by frame. Script::parse()
 * hands each array item to Parser, which settles scenes, component classes, operations and
 * expressions before the run; objects in the scene are looked up only when a step runs.
 * ScriptRunner::input() runs steps until one has to wait or fails, and keeps its place between
 * frames in pc_ and two waiting flags. endOfFrame() rereads the watched expressions and traces the
 * changed ones. The first failure sticks in failure_, and from then on both entry points return at
 * once.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"

namespace ph {

namespace {

// The action keys; a step has exactly one.
constexpr std::array<const char*, 9> kActions{"store", "load", "frames", "seconds", "until", "call", "set", "expect", "watch"};
// Names kept for input steps of later builds.
constexpr std::array<const char*, 15> kReserved{"click", "tap",  "press", "release", "drag",    "aim",     "move", "look",
                                                "walk_to", "teleport", "key", "button", "axis", "touches", "ad"};

// Built from kActions, so the error text names the same actions that step() accepts.
std::string actionList() {
    std::string s;
    for (auto* a : kActions) s += (s.empty() ? "" : ", ") + std::string(a);
    return s;
}

// Checks an argument against its parameter before the run; references are resolved
// when the call runs.
bool checkArg(const ParamDesc& p, const JsonValue& v, std::string& error) {
    // Each kind lets through just what ScriptRunner::call() can convert later, since call() does
    // not test the types again.
    switch (p.kind) {
        case ParamKind::Bool:
            // The numbers 0 and 1 pass as booleans, and call() turns them into false and true; 2
            // is refused.
            if (v.isBool() || (v.isNumber() && (v.asNumber() == 0 || v.asNumber() == 1))) return true;
            error = "expected true or false, got " + v.dump();
            return false;
        case ParamKind::Int:
            if (v.isInt()) return true;
            error = "expected a whole number, got " + v.dump();
            return false;
        case ParamKind::Float:
            if (v.isNumber()) return true;
            error = "expected a number, got " + v.dump();
            return false;
        case ParamKind::String:
            if (v.isString()) return true;
            error = "expected a string, got " + v.dump();
            return false;
        case ParamKind::Object:
        case ParamKind::Component:
            // Only the prefix is looked at. A tag or path that matches nothing passes here and
            // fails when the call runs, because an earlier step may load the scene that has it.
            if (v.isNull() || (v.isString() && (v.asString().starts_with("tag:") || v.asString().starts_with("path:"))))
                return true;
            error = "expected \"tag:NAME\", \"path:A/B\" or null, got " + v.dump();
            return false;
    }
    return false;
}

// Strings, null, arrays and objects count as false, so an until without "equals" on a string field
// waits until it times out. Any number but 0 is true, 0.5 included.
bool isTruthy(const JsonValue& v) {
    return (v.isBool() && v.asBool()) || (v.isNumber() && v.asNumber() != 0);
}

// Holds what the checks of one script text need and keeps nothing from step to step. The error
// list is the caller's, held by reference, so several parsers can add to the same one.
class Parser {
public:
    Parser(std::string fileName, const SceneSource* source, double fps, const World* world,
           std::vector<std::string>& errors)
        : file_(std::move(fileName)), source_(source), fps_(fps), world_(world), errors_(errors) {}

    // Fills out as it goes and returns false at the step's first fault, except that a watch
    // reports all its bad expressions. After false, out may be half filled and must be dropped, as
    // Script::parse() does.
    bool step(const JsonValue& v, ScriptStep& out) {
        out.line = v.line;
        if (!v.isObject()) return err(v, "a step is an object, as {\"frames\": 1}; got " + v.dump());
        const char* action = nullptr;
        const JsonValue* main = nullptr;
        for (auto& [k, m] : v.members()) {
            // Tested before the actions and the extra keys, so a reserved name gets this message
            // and not "unknown key".
            if (std::find(kReserved.begin(), kReserved.end(), k) != kReserved.end())
                return err(m, "\"" + k + "\" is not available yet");
            for (auto* a : kActions)
                if (k == a) {
                    // For {"load": 0, "frames": 1} the fault is reported at the second action and
                    // names both.
                    if (action) return err(m, std::string("a step has one action; this one has \"") + action + "\" and \"" + k + "\"");
                    action = a;
                    main = &m;
                }
        }
        if (!action) return err(v, "a step needs one action (" + actionList() + "); got " + v.dump());
        // A std::string, so that the == tests below compare text; on the bare pointer they would
        // compare addresses.
        std::string act = action;

        // The keys each action takes besides its own.
        std::vector<std::string_view> extra;
        // For store, load, frames, seconds and watch the list stays empty, so a second key of any
        // name is refused.
        if (act == "until") extra = {"timeout", "equals", "within"};
        else if (act == "call") extra = {"args"};
        else if (act == "set") extra = {"value"};
        else if (act == "expect") extra = {"equals", "within"};
        for (auto& [k, m] : v.members())
            if (k != act && std::find(extra.begin(), extra.end(), k) == extra.end())
                return err(m, "unknown key \"" + k + "\" in a " + act + " step" +
                                  (extra.empty() ? std::string() : " (it takes: " + joinedViews(extra) + ")"));

        const JsonValue& m = *main;
        if (act == "store") return storeStep(m, out);
        if (act == "load") return loadStep(m, out);
        if (act == "frames" || act == "seconds") return waitStep(act, m, out);
        if (act == "call") return callStep(v, m, out);
        if (act == "watch") return watchStep(m, out);

        // until, set, expect: one expression
        if (!m.isString()) return err(m, act + " takes an expression string, as \"Type.field\"; got " + m.dump());
        Expr e;
        std::string error;
        if (!Expr::parse(m.asString(), e, error, world_)) return err(m, act + ": " + error);
        // until, set and expect hold exactly one expression, which the runner reads as exprs[0]
        // without testing the size.
        out.exprs.push_back(std::move(e));
        out.label = act + " " + m.asString();
        if (act == "set") {
            out.kind = ScriptStep::Kind::Set;
            const JsonValue* value = v.find("value");
            // Only the presence of the value is checked here. Whether it suits the field shows
            // when the step runs and write() accepts or refuses it.
            if (!value) return err(v, "set needs a \"value\"");
            out.value = *value;
            return true;
        }
        out.kind = act == "until" ? ScriptStep::Kind::Until : ScriptStep::Kind::Expect;
        // The flag is kept apart from the value, so an until without "equals" can be told from one
        // that waits for null.
        if (const JsonValue* eq = v.find("equals")) {
            out.hasEquals = true;
            out.equals = *eq;
        } else if (act == "expect") {
            return err(v, "expect needs \"equals\"");
        }
        if (const JsonValue* w = v.find("within")) {
            // Negative tolerances are refused because runStep() takes a within below 0 as none
            // given when it words its message.
            if (!w->isNumber() || w->asNumber() < 0) return err(*w, "\"within\" is a number >= 0; got " + w->dump());
            if (!out.hasEquals) return err(*w, "\"within\" goes with \"equals\"");
            out.within = w->asNumber();
        }
        if (act == "until") {
            // An until always has a limit. With "timeout": 0 the condition has to hold the first
            // time it is read, or the step fails in that frame.
            out.timeout = Script::kDefaultTimeout;
            if (const JsonValue* t = v.find("timeout")) {
                if (!t->isNumber() || t->asNumber() < 0) return err(*t, "\"timeout\" is unscaled seconds >= 0; got " + t->dump());
                out.timeout = t->asNumber();
            }
        }
        return true;
    }

    // Always returns false, so a check can report and leave in one statement. The line is that of
    // the value passed in, which in a step spread over several lines is closer to the fault than
    // the step's own.
    bool err(const JsonValue& at, std::string text) {
        errors_.push_back(file_ + ":" + std::to_string(at.line) + ": " + text);
        return false;
    }

private:
    static std::string joinedViews(const std::vector<std::string_view>& v) {
        std::string s;
        for (auto x : v) s += (s.empty() ? "" : ", ") + std::string(x);
        return s;
    }

    bool storeStep(const JsonValue& m, ScriptStep& out) {
        out.kind = ScriptStep::Kind::Store;
        out.label = "store";
        // An empty object is refused as well, since such a step would do nothing.
        if (!m.isObject() || m.size() == 0) return err(m, "store takes an object of keys and whole numbers, as {\"Level\": 3}");
        for (auto& [k, v] : m.members()) {
            if (!v.isInt()) return err(v, "store \"" + k + "\": the store keeps whole numbers (32-bit); got " + v.dump());
            out.store.emplace_back(k, int(v.asNumber()));
        }
        return true;
    }

    bool loadStep(const JsonValue& m, ScriptStep& out) {
        out.kind = ScriptStep::Kind::Load;
        out.label = "load " + (m.isString() ? m.asString() : m.dump());
        // Comes first because both forms, index and name, need the build list.
        if (!source_) return err(m, "load: there is no build list");
        if (m.isInt()) {
            int i = int(m.asNumber());
            // Tested here so that the runner can pass the index on as it is: with 3 scenes, 0 to 2
            // are accepted.
            if (i < 0 || i >= source_->sceneCount()) return err(m, "load: no scene with build index " + m.dump());
            out.scene = i;
            return true;
        }
        if (!m.isString()) return err(m, "load takes a scene name or build index; got " + m.dump());
        out.scene = source_->sceneIndex(m.asString());
        if (out.scene < 0) {
            std::string names;
            for (int i = 0; i < source_->sceneCount(); ++i) names += (i ? ", " : "") + source_->sceneName(i);
            return err(m, "load: no scene \"" + m.asString() + "\" in the build list (" + names + ")");
        }
        return true;
    }

    // Both waits become a Frames step. Seconds are converted once, at the fixed rate: 1.5 at 60
    // fps is stored as 90 frames, and the runner then counts frames and never looks at the time.
    bool waitStep(const std::string& act, const JsonValue& m, ScriptStep& out) {
        out.kind = ScriptStep::Kind::Frames;
        out.label = act + " " + m.dump();
        const std::string most = " (at most " + std::to_string(kMaxFrames) + ")";
        if (act == "frames") {
            // A fraction differs from its floor and is refused. Infinity equals its own floor, so
            // it gets past this test and is stopped by the range check below.
            if (!m.isNumber() || std::floor(m.asNumber()) != m.asNumber() || m.asNumber() < 0)
                return err(m, "frames takes a whole number >= 0; got " + m.dump());
            // 2^63 is exact as a double, and every whole double below it is an int64.
            if (!(m.asNumber() < 0x1p63)) return err(m, "frames: " + m.dump() + " is more frames than a run can count" + most);
            // Converting a double outside the int64 range is undefined in C++, so this must stay
            // after the range check.
            out.frames = int64_t(m.asNumber());
            return true;
        }
        if (!m.isNumber() || m.asNumber() < 0) return err(m, "seconds takes a number >= 0; got " + m.dump());
        if (!framesInSeconds(m.asNumber(), fps_, out.frames))  // unscaled: the fixed step's frames
            return err(m, "seconds: " + m.dump() + " s at " + formatNumber(fps_, JsonValue::Precision::Double) +
                              " fps is more frames than a run can count" + most);
        return true;
    }

    bool callStep(const JsonValue& v, const JsonValue& m, ScriptStep& out) {
        out.kind = ScriptStep::Kind::Call;
        if (!m.isString()) return err(m, "call takes \"Type.Op\" or \"Type@path.Op\"; got " + m.dump());
        const std::string& text = m.asString();
        out.label = "call " + text;
        // Splits at the last dot, so the object's path may hold dots: "Door@Hall/Door.2.Open"
        // gives the head "Door@Hall/Door.2" and the operation "Open".
        size_t dot = text.rfind('.');
        // Refuses text with no dot, with nothing before it or with nothing after it, so both
        // halves below are non-empty.
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
            return err(m, "call takes \"Type.Op\" or \"Type@path.Op\"; got \"" + text + "\"");
        std::string head = text.substr(0, dot), opName = text.substr(dot + 1);
        std::string className = head;
        // Splits at the first '@', so a later one belongs to the path. Without any, the path stays
        // empty and the class alone picks the object.
        if (size_t at = head.find('@'); at != std::string::npos) {
            className = head.substr(0, at);
            out.path = head.substr(at + 1);
            if (out.path.empty()) return err(m, "call \"" + text + "\": name the object after '@'");
        }
        // The step keeps pointers to the class and the operation, so the runner needs no lookup by
        // name, and a misspelt one is found before the first frame.
        out.cls = Registry::get().findClass(className);
        if (!out.cls) return err(m, "call: no component class \"" + className + "\"");
        out.op = out.cls->op(opName);
        if (!out.op) {
            std::string ops;
            for (auto& o : out.cls->ops) ops += (ops.empty() ? "" : ", ") + o.name;
            return err(m, "call: " + out.cls->name + " has no operation \"" + opName + "\" (operations: " +
                              (ops.empty() ? "none" : ops) + ")");
        }
        const JsonValue* args = v.find("args");
        if (args && !args->isArray()) return err(*args, "\"args\" is an array; got " + args->dump());
        // Leaving out "args" is the same as an empty array, which fits an operation without
        // parameters.
        if (args) out.args = args->items();
        if (out.args.size() != out.op->params.size()) {
            std::string sig;
            for (auto& p : out.op->params) sig += (sig.empty() ? "" : ", ") + p.typeName;
            // Points at the "args" array when there is one, else at the call text.
            return err(args ? *args : m, "call " + text + ": takes " + std::to_string(out.op->params.size()) +
                                             " argument(s) (" + sig + "), got " + std::to_string(out.args.size()));
        }
        for (size_t i = 0; i < out.args.size(); ++i) {
            std::string error;
            if (!checkArg(out.op->params[i], out.args[i], error))
                return err(out.args[i], "call " + text + ": argument " + std::to_string(i + 1) + " (" +
                                            out.op->params[i].typeName + "): " + error);
        }
        return true;
    }

    bool watchStep(const JsonValue& m, ScriptStep& out) {
        out.kind = ScriptStep::Kind::Watch;
        out.label = "watch";
        // Pointers into the JSON value, which outlives this call; a single string is handled as a
        // list of one.
        std::vector<const JsonValue*> items;
        if (m.isString()) items.push_back(&m);
        else if (m.isArray() && m.size() > 0)
            for (auto& i : m.items()) items.push_back(&i);
        else return err(m, "watch takes an expression or an array of them; got " + m.dump());
        bool ok = true;
        for (const JsonValue* i : items) {
            Expr e;
            std::string error;
            // err() stands before && ok, so it still runs after an earlier fault and each bad
            // expression is reported. The other way round, the first fault would silence the rest.
            if (!i->isString()) ok = err(*i, "watch: an expression is a string; got " + i->dump()) && ok;
            else if (!Expr::parse(i->asString(), e, error, world_)) ok = err(*i, "watch: " + error) && ok;
            else out.exprs.push_back(std::move(e));
        }
        return ok;
    }

    std::string file_;
    const SceneSource* source_;
    double fps_;
    const World* world_;
    // Refers to the caller's list, which has to outlive the parser.
    std::vector<std::string>& errors_;
};

}  // namespace

bool framesInSeconds(double seconds, double fps, int64_t& frames) {
    double f = std::round(seconds * fps);
    if (!(f >= 0 && f < 0x1p63)) return false;  // NaN and infinity fail too
    frames = int64_t(f);
    return true;
}

bool Script::parse(std::string_view text, std::string fileName, const SceneSource* source, double fps, Script& out,
                   std::vector<std::string>& errors, const World* world) {
    // Cleared first, so nothing of an earlier script is left in out. After a false return it holds
    // only the steps that passed, and none if the text is not JSON.
    out = Script();
    out.fileName_ = fileName;
    JsonValue doc;
    JsonError jerr;
    if (!parseJson(text, doc, jerr)) {
        errors.push_back(fileName + ":" + std::to_string(jerr.line) + ": " + jerr.message);
        return false;
    }
    Parser p(fileName, source, fps, world, errors);
    if (!doc.isArray()) return p.err(doc, "a script is an array of steps, as [{\"frames\": 1}]");
    bool ok = true;
    for (auto& item : doc.items()) {
        ScriptStep s;
        // Goes on after a bad step, so one parse reports the faults of the whole text.
        if (p.step(item, s)) out.steps_.push_back(std::move(s));
        else ok = false;
    }
    return ok;
}

// --- running -----------------------------------------------------------------------

ScriptRunner::ScriptRunner(World& world, const Script& script, AssetLookup assets)
    : world_(world), script_(script), assets_(std::move(assets)) {
    // The lambda holds this, so ctx_ is good only as long as this runner stays where it is.
    ctx_.ref = [this](const JsonValue& v, RefTarget& out, std::string& error) {
        if (!v.isString()) {
            error = "a reference is written \"tag:NAME\" or \"path:A/B\"; got " + v.dump();
            return false;
        }
        return resolveRefText(world_, v.asString(), out, error);
    };
    if (assets_) ctx_.asset = assets_;
    // Room for every watched expression is made once, before the run: watch steps with 1 and 3
    // expressions reserve 4. pc_ only moves forward, so a step adds its watches once and the
    // vector need not grow mid-run.
    size_t n = 0;
    for (auto& s : script.steps()) n += s.kind == ScriptStep::Kind::Watch ? s.exprs.size() : 0;
    watches_.reserve(n);
}

// Only the first failure is kept and traced. Later ones are dropped, so the message tells the
// cause and not what followed from it.
void ScriptRunner::fail(Failure kind, const ScriptStep* at, std::string text) {
    if (failure_ != Failure::None) return;
    failure_ = kind;
    message_ = at ? script_.fileName() + ":" + std::to_string(at->line) + ": " + at->label + ": " + text : text;
    if (Trace* t = world_.trace()) t->event("error", {{"text", JsonValue::string(message_)}});
}

void ScriptRunner::input() {
    if (failure_ != Failure::None) return;
    const auto& steps = script_.steps();
    uint64_t frame = world_.time().frame;
    // During a wait pc_ stays on the Frames step and moves on only when the wait is over, so the
    // step still counts as not run until then.
    if (waitingFrames_) {
        if (frame < resumeFrame_) return;
        waitingFrames_ = false;
        ++pc_;
    }
    while (pc_ < steps.size()) {
        const ScriptStep& s = steps[pc_];
        if (s.kind == ScriptStep::Kind::Frames) {
            // Zero frames must not reach the code below: its return would hold the next step back
            // to the following frame.
            if (s.frames == 0) {
                ++pc_;
                continue;
            }
            waitingFrames_ = true;
            // A wait of 3 begun in frame 10 resumes in frame 13, and the steps after it run in
            // that same frame.
            resumeFrame_ = frame + uint64_t(s.frames);
            return;
        }
        if (s.kind == ScriptStep::Kind::Until) {
            // The start is noted once per wait. Noting it again in each frame would keep the
            // waited time at 0, and the step would never time out.
            if (!waitingUntil_) {
                waitingUntil_ = true;
                untilStart_ = world_.time().unscaled;
            }
            bool holds = false;
            // False means the step has failed and fail() has been called; holds == false means
            // look again next frame. Either way waitingUntil_ and pc_ stay as they are.
            if (!untilHolds(s, holds)) return;
            if (!holds) return;
            waitingUntil_ = false;
            ++pc_;
            continue;
        }
        // A failed step keeps pc_ where it is, and the failure_ test at the top stops it from
        // being tried again.
        if (!runStep(s)) return;
        ++pc_;
    }
}

bool ScriptRunner::untilHolds(const ScriptStep& s, bool& holds) {
    JsonValue v;
    std::string error;
    // A class with no instance yet reads none: the wait goes on (a scene may be loading).
    if (!s.exprs[0].read(world_, v, error, Expr::Missing::None)) {
        fail(Failure::Error, &s, error);
        return false;
    }
    holds = s.hasEquals ? valuesEqual(v, s.equals, s.within) : isTruthy(v);
    // Tested before the time, so a condition that comes true in the very frame of the deadline
    // still passes.
    if (holds) return true;
    double waited = world_.time().unscaled - untilStart_;
    // Adding up frame steps can end a hair below the timeout; the tolerance counts that as due and
    // saves a further frame of waiting.
    if (waited + kDueTolerance >= s.timeout) {
        fail(Failure::Error, &s,
             "timed out: still " + v.dump() + " after " + formatNumber(s.timeout, JsonValue::Precision::Double) +
                 " s (unscaled)" + (s.hasEquals ? ", waiting for " + s.equals.dump() : std::string(", waiting for a true value")));
        return false;
    }
    return true;
}

// Returns false only after fail() has recorded why, so input() can simply stop.
bool ScriptRunner::runStep(const ScriptStep& s) {
    std::string error;
    switch (s.kind) {
        case ScriptStep::Kind::Store:
            for (auto& [k, v] : s.store) world_.setInt(k, v);
            return true;
        case ScriptStep::Kind::Load:
            // No result comes back here. If the scene cannot be loaded, runHeadless() finds the
            // new entry in world.loadErrors() after the frame.
            world_.loadScene(s.scene);
            return true;
        case ScriptStep::Kind::Set:
            if (!s.exprs[0].write(world_, s.value, ctx_, error)) {
                fail(Failure::Error, &s, error);
                return false;
            }
            return true;
        case ScriptStep::Kind::Expect: {
            JsonValue actual;
            // Does not ask for Missing::None as until and watch do, since an expect checks a value
            // now and does not wait for its object to appear.
            if (!s.exprs[0].read(world_, actual, error)) {
                fail(Failure::Error, &s, error);
                return false;
            }
            if (valuesEqual(actual, s.equals, s.within)) return true;
            std::string within = s.within >= 0 ? " within " + formatNumber(s.within, JsonValue::Precision::Double) : "";
            // The one place that fails with Failure::Expect, which runHeadless() turns into
            // ExpectFailed; an expression that cannot be read is a ScriptError instead.
            fail(Failure::Expect, &s, "expected " + s.equals.dump() + within + ", got " + actual.dump());
            return false;
        }
        case ScriptStep::Kind::Watch:
            for (const Expr& e : s.exprs) {
                JsonValue v;
                if (!e.read(world_, v, error, Expr::Missing::None)) {
                    fail(Failure::Error, &s, e.text() + ": " + error);
                    return false;
                }
                // The first value is traced at once, changed or not, so the trace has a starting
                // point for later changes.
                if (Trace* t = world_.trace())
                    t->event("watch", {{"expr", JsonValue::string(e.text())}, {"value", v}});
                // The watch points at the step and the expression inside the script, so the steps
                // must stay in place during the run. The value is moved last, after the trace has
                // used it.
                watches_.push_back({&s, &e, std::move(v)});
            }
            return true;
        case ScriptStep::Kind::Call: return call(s);
        case ScriptStep::Kind::Frames:
        case ScriptStep::Kind::Until: break;  // the waits are run by input()
    }
    return true;
}

bool ScriptRunner::call(const ScriptStep& s) {
    std::string error;
    Component* self = nullptr;
    // A static operation skips the lookup and is called with a null self. For the others, any
    // result but Found fails the step.
    if (!s.op->isStatic && findOneComponent(world_, *s.cls, s.path, self, &error) != Lookup::Found) {
        fail(Failure::Error, &s, error);
        return false;
    }
    OpArg args[2];
    for (size_t i = 0; i < s.args.size(); ++i) {
        const ParamDesc& p = s.op->params[i];
        const JsonValue& v = s.args[i];
        OpArg& a = args[i];
        a.kind = p.kind;
        switch (p.kind) {
            // Types and argument count were checked in callStep(), so these conversions do not
            // test them again.
            case ParamKind::Bool: a.b = v.isBool() ? v.asBool() : v.asNumber() != 0; break;
            case ParamKind::Int: a.i = int(v.asNumber()); break;
            case ParamKind::Float: a.f = float(v.asNumber()); break;
            case ParamKind::String: a.s = v.asString(); break;
            case ParamKind::Object:
            case ParamKind::Component: {
                // A null reference is allowed: nothing is looked up and the argument keeps the
                // pointer that OpArg starts with.
                if (v.isNull()) break;
                RefTarget target;
                // Resolved at the moment of the call, so the text may name an object that came
                // with a scene loaded by an earlier step.
                if (!resolveRefText(world_, v.asString(), target, error)) {
                    fail(Failure::Error, &s, "argument " + std::to_string(i + 1) + ": " + error);
                    return false;
                }
                if (p.kind == ParamKind::Object) {
                    // The text may resolve to an object or to a component; for a component, its
                    // owner is passed.
                    a.o = target.object ? target.object : &target.component->object();
                    break;
                }
                Object* on = target.object ? target.object : &target.component->object();
                a.c = p.fromObject(on);
                // If the text named a component, the one found on its object must be that same
                // one. Without the second test, naming one component could quietly pass its
                // neighbour of the wanted type.
                if (!a.c || (target.component && a.c != target.component)) {
                    fail(Failure::Error, &s,
                         "argument " + std::to_string(i + 1) + ": " +
                             (target.component ? v.asString() + " is a " + target.component->className() + ", not a " + p.typeName
                                               : on->path() + " has no " + p.typeName));
                    return false;
                }
                break;
            }
        }
    }
    // An exception thrown by the operation becomes a failure of this step, so the run still ends
    // with a status and a message and the handlers are cleared.
    try {
        s.op->call(self, args);
    } catch (const std::exception& e) {
        fail(Failure::Error, &s, std::string("threw: ") + e.what());
        return false;
    } catch (...) {
        fail(Failure::Error, &s, "threw an unknown exception");
        return false;
    }
    return true;
}

void ScriptRunner::endOfFrame() {
    if (failure_ != Failure::None) return;
    std::string error;
    // A watch added in this frame's input is reread here too, so a value that the frame itself
    // changed is traced a second time in the same frame.
    for (Watch& w : watches_) {
        if (!w.expr->read(world_, scratch_, error, Expr::Missing::None)) {
            fail(Failure::Error, w.step, w.expr->text() + ": " + error);
            return;
        }
        // Compared with the last traced value, so a value that changes and returns within one
        // frame leaves no line.
        if (scratch_ == w.last) continue;
        // Swapped, not copied: last takes the new value, and scratch_ is left with the old one for
        // the next read to overwrite. The event below therefore sends w.last.
        std::swap(w.last, scratch_);
        if (Trace* t = world_.trace())
            t->event("watch", {{"expr", JsonValue::string(w.expr->text())}, {"value", w.last}});
    }
}

}  // namespace ph
