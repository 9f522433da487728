/*
 * Turns the JSON text of a script into steps and plays them in a world, frame by frame. Parsing
 * finds the kind of each step object in the registry, checks the other keys against it and lets
 * the kind's parse function build the action; a bad step is reported and the rest are still
 * checked. ScriptRunner keeps one position, pc_, which input() moves on until a step waits or
 * fails, while endOfFrame() rereads the watched expressions. Once a failure is set, both do
 * nothing.
 */
#include "platform/script/script.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/content/scene_check.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"

namespace ph {

namespace {

std::vector<std::string> kindNames() {
    std::vector<std::string> names;
    for (const StepKind* k : stepKinds()) names.push_back(k->name);
    return names;
}

// A key some kind takes besides its action: such a key alone makes no step.
bool isSideKey(std::string_view key) {
    for (const StepKind* k : stepKinds())
        if ((key == "timeout" && k->timeout >= 0) || std::find(k->keys.begin(), k->keys.end(), key) != k->keys.end())
            return true;
    return false;
}

}  // namespace

bool framesInSeconds(double seconds, double fps, int64_t& frames) {
    // At 60 fps, 0.5 s gives 30 frames and 0.008 s (0.48 of a frame) gives 0. The bound is 2^63
    // because a double holds it exactly, while the largest int64_t would round up to it; casting a
    // value out of range is undefined.
    double f = std::round(seconds * fps);
    if (!(f >= 0 && f < 0x1p63)) return false;  // NaN and infinity fail too
    frames = int64_t(f);
    return true;
}

bool Script::parse(std::string_view text, std::string fileName, const SceneSource* source, double fps, Script& out,
                   std::vector<std::string>& errors, const World* world) {
    out = Script();
    out.fileName_ = fileName;
    auto err = [&](const JsonValue& at, const std::string& problem) {
        errors.push_back(fileName + ":" + std::to_string(at.line) + ": " + problem);
        return false;
    };
    JsonValue doc;
    JsonError jerr;
    if (!parseJson(text, doc, jerr)) {
        errors.push_back(fileName + ":" + std::to_string(jerr.line) + ": " + jerr.message);
        return false;
    }
    if (!doc.isArray()) return err(doc, "a script is an array of steps, as [{\"frames\": 1}]");

    bool ok = true;
    for (const JsonValue& v : doc.items()) {
        if (!v.isObject()) {
            ok = err(v, "a step is an object, as {\"frames\": 1}; got " + v.dump());
            continue;
        }
        // The one key that names a step kind. A kind may take another kind's name as a
        // key of its own ({"move": [0, 1], "seconds": 2}): then it is the action.
        const StepKind* kind = nullptr;
        const JsonValue* main = nullptr;
        bool twice = false;
        auto takes = [](const StepKind* k, const std::string& key) {
            return std::find(k->keys.begin(), k->keys.end(), key) != k->keys.end();
        };
        // Key order does not matter. Say "move" and "seconds" are both kinds and move lists
        // "seconds": if "seconds" comes first it is taken as the kind, then "move" replaces it; if
        // "move" comes first, "seconds" is skipped.
        for (auto& [k, m] : v.members())
            if (const StepKind* found = findStepKind(k)) {
                if (kind && takes(kind, k)) continue;
                if (kind && !takes(found, kind->name)) {
                    twice = err(m, "a step has one action; this one has \"" + kind->name + "\" and \"" + k + "\"");
                    break;
                }
                kind = found;
                main = &m;
            }
        if (twice) {
            ok = false;
            continue;
        }
        if (!kind) {
            // Blames the first key that no kind knows: {"fames": 1, "equals": 2} complains of
            // "fames", as long as some kind takes "equals". With side keys alone, the message asks
            // for an action instead.
            auto unknown = std::find_if(v.members().begin(), v.members().end(), [](auto& m) { return !isSideKey(m.first); });
            if (unknown != v.members().end())
                ok = err(unknown->second, "unknown step \"" + unknown->first + "\"" + didYouMean(unknown->first, kindNames()) +
                                              " (steps: " + nameList(kindNames(), 40) + ")");
            else
                ok = err(v, "a step needs one action (" + nameList(kindNames(), 40) + "); got " + v.dump());
            continue;
        }

        ScriptStep step;
        step.kind = kind;
        step.file = fileName;
        step.line = v.line;
        step.timeout = kind->timeout;
        bool keysOk = true;
        for (auto& [k, m] : v.members()) {
            if (&m == main) continue;
            if (k == "timeout" && kind->timeout >= 0) {
                if (!m.isNumber() || !(m.asNumber() >= 0)) keysOk = err(m, "\"timeout\" is unscaled seconds >= 0; got " + m.dump());
                else step.timeout = m.asNumber();
                continue;
            }
            if (std::find(kind->keys.begin(), kind->keys.end(), k) != kind->keys.end()) continue;
            std::vector<std::string> takes = kind->keys;
            if (kind->timeout >= 0) takes.push_back("timeout");
            keysOk = err(m, "unknown key \"" + k + "\" in " + withArticle(kind->name) + " step" +
                                (takes.empty() ? std::string(" (it takes none)")
                                               : didYouMean(k, takes) + " (it takes: " + nameList(takes) + ")"));
        }
        if (!keysOk) {
            ok = false;
            continue;
        }

        // StepParse refers to the JSON, which dies when parse returns, so an action has to copy
        // what it needs from it.
        StepParse p(v, *main, kind->name, out.fileName_, source, fps, world, errors);
        // Set before the kind's parse function runs, which may replace it with setLabel: {"load":
        // "GamePlay"} starts as "load GamePlay", {"frames": 2} as "frames".
        p.label_ = kind->name + (main->isString() ? " " + main->asString() : std::string());
        step.action = kind->parse(p);
        // An action returned after p.error() is dropped too, and a null without an error gets a
        // general message, so no step fails silently.
        if (!step.action || p.failed_) {
            if (!p.failed_) p.error(*main, kind->name + ": the step could not be read");
            ok = false;
            continue;
        }
        step.label = std::move(p.label_);
        out.steps_.push_back(std::move(step));
    }
    return ok;
}

void Script::append(Script&& more) {
    if (steps_.empty() && fileName_.empty()) fileName_ = more.fileName_;
    // Steps can change address as the vector grows, and a runner's watches point at them, so
    // append before a runner starts on the script.
    for (ScriptStep& s : more.steps_) steps_.push_back(std::move(s));
    more.steps_.clear();
}

// --- running -----------------------------------------------------------------------

ScriptRunner::ScriptRunner(World& world, const Script& script, AssetLookup assets)
    : world_(world), script_(script), assets_(std::move(assets)) {
    // These callbacks capture `this`, so the runner has to stay at the address it was built at.
    ctx_.ref = [this](const JsonValue& v, RefTarget& out, std::string& error) {
        if (!v.isString()) {
            error = "a reference is written \"tag:NAME\" or \"path:A/B\"; got " + v.dump();
            return false;
        }
        return resolveRefText(world_, v.asString(), out, error);
    };
    if (assets_) ctx_.asset = assets_;
    ctx_.layer = [this](const JsonValue& v, int& layer, std::string& error) {
        return layerOf(world_.layers(), v, layer, error);
    };
}

void ScriptRunner::fail(Failure kind, const ScriptStep* at, std::string text) {
    // The first failure wins: a message set through StepRun::fail is not replaced by a later one.
    if (failure_ != Failure::None) return;
    failure_ = kind;
    message_ = at ? at->file + ":" + std::to_string(at->line) + ": " + at->label + ": " + text : text;
    if (Trace* t = world_.trace()) t->event("error", {{"text", JsonValue::string(message_)}});
}

StepAction::Status ScriptRunner::runGuarded(const ScriptStep& s, StepRun& run) {
    try {
        return s.action->run(run);
    } catch (const std::exception& e) {
        return run.fail(std::string("threw: ") + e.what());
    } catch (...) {
        return run.fail("threw an unknown exception");
    }
}

void ScriptRunner::input() {
    const auto& steps = script_.steps();
    while (failure_ == Failure::None && pc_ < steps.size()) {
        const ScriptStep& s = steps[pc_];
        bool first = !reached_;
        if (first) {
            reached_ = true;
            reachedFrame_ = world_.time().frame;
            reachedUnscaled_ = world_.time().unscaled;
        }
        StepRun run(*this, s, first, reachedFrame_, reachedUnscaled_);
        StepAction::Status status = runGuarded(s, run);
        // Tested before the status, since an action may report a failure and still return Done or
        // Wait. pc_ stays on the step, so nextLine() names it.
        if (failure_ != Failure::None) return;
        if (status == StepAction::Status::Failed) {
            fail(Failure::Error, &s, "failed");  // a step that failed without saying why
            return;
        }
        if (status == StepAction::Status::Wait) {
            // Tested after the run, so a step that finishes in the frame its time is up still
            // passes. With a timeout of 5 and 5 s waited, one more Wait fails it; a timeout of -1
            // never does.
            if (s.timeout >= 0 && run.waited() + kDueTolerance >= s.timeout) fail(Failure::Error, &s, "timed out: " + s.action->timedOut(run));
            return;
        }
        // Cleared so the next step, run in this same call, records its own start, sees first() as
        // true and finds no state.
        reached_ = false;
        state_.reset();
        stateType_ = nullptr;
        ++pc_;
    }
}

void ScriptRunner::endOfFrame() {
    if (failure_ != Failure::None) return;
    std::string error;
    for (Watch& w : watches_) {
        if (!w.expr->read(world_, scratch_, error, Expr::Missing::None)) {
            fail(Failure::Error, w.step, w.expr->text() + ": " + error);
            return;
        }
        if (scratch_ == w.last) continue;
        std::swap(w.last, scratch_);
        if (Trace* t = world_.trace())
            t->event("watch", {{"expr", JsonValue::string(w.expr->text())}, {"value", w.last}});
    }
}

}  // namespace ph
