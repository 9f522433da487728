/*
 * Holds the registry of step kinds and the helpers that actions use while they are parsed and run.
 * Kinds gather in one table during static initialisation; the first lookup builds a sorted view,
 * after which a new registration trips an assert. StepParse adds to the caller's error list and
 * marks itself failed, which Script::parse checks afterwards. StepRun is a short-lived front for
 * ScriptRunner, where failures, watches and step state are kept.
 */
#include "platform/script/script_step.h"

#include <algorithm>

#include "platform/core/assert.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/script/expr.h"
#include "platform/script/script.h"

namespace ph {

namespace {

// Each kind is allocated on its own so its address holds while `kinds` grows: `sorted` and
// ScriptStep::kind keep plain pointers to it.
struct KindTable {
    std::vector<std::unique_ptr<StepKind>> kinds;
    std::vector<const StepKind*> sorted;  // filled at the first lookup
};

KindTable& table() {
    static KindTable t;  // filled from static initialisers, in any order
    return t;
}

const std::vector<const StepKind*>& sortedKinds() {
    KindTable& t = table();
    if (t.sorted.empty() && !t.kinds.empty()) {
        for (auto& k : t.kinds) t.sorted.push_back(k.get());
        std::sort(t.sorted.begin(), t.sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
        // After the sort equal names are neighbours, so one pass finds them.
        for (size_t i = 1; i < t.sorted.size(); ++i)
            PH_ASSERT(t.sorted[i - 1]->name != t.sorted[i]->name,
                      "two script step kinds share a name; rename one of the PH_SCRIPT_STEP");
    }
    return t.sorted;
}

}  // namespace

bool registerStepKind(StepKind kind) {
    PH_ASSERT(table().sorted.empty(), "a script step registered after the first script was parsed; use PH_SCRIPT_STEP at namespace scope");
    PH_ASSERT(!kind.name.empty() && kind.parse, "a step kind needs a name and a parse function");
    // Listed there by a kind without a timeout, "timeout" would pass the key check in
    // Script::parse and never reach step.timeout.
    PH_ASSERT(std::find(kind.keys.begin(), kind.keys.end(), "timeout") == kind.keys.end(),
              "\"timeout\" is not a key of its own: give the kind a .timeout instead");
    table().kinds.push_back(std::make_unique<StepKind>(std::move(kind)));
    return true;
}

const std::vector<const StepKind*>& stepKinds() { return sortedKinds(); }

const StepKind* findStepKind(std::string_view name) {
    auto& kinds = sortedKinds();
    // Gives the first name not below the one sought, so "fram" may land on "frames"; hence the
    // equality test after it.
    auto it = std::lower_bound(kinds.begin(), kinds.end(), name, [](const StepKind* k, std::string_view n) { return k->name < n; });
    return it != kinds.end() && (*it)->name == name ? *it : nullptr;
}

std::string StepAction::timedOut(StepRun& run) const {
    return "still waiting after " + formatNumber(run.timeout(), JsonValue::Precision::Double) + " s (unscaled)";
}

// --- parsing ---------------------------------------------------------------------------

std::nullptr_t StepParse::error(const JsonValue& at, std::string problem) {
    errors_.push_back(file_ + ":" + std::to_string(at.line) + ": " + problem);
    failed_ = true;
    return nullptr;
}

bool StepParse::expression(const JsonValue& v, Expr& out) {
    if (!v.isString()) {
        error(v, action_ + " takes an expression string, as \"Type.field\"; got " + v.dump());
        return false;
    }
    std::string problem;
    if (!Expr::parse(v.asString(), out, problem, world_)) {
        error(v, action_ + ": " + problem);
        return false;
    }
    return true;
}

// --- running ---------------------------------------------------------------------------

World& StepRun::world() const { return runner_.world_; }
const ValueContext& StepRun::values() const { return runner_.ctx_; }
Trace* StepRun::trace() const { return runner_.world_.trace(); }
double StepRun::waited() const { return runner_.world_.time().unscaled - startUnscaled_; }
double StepRun::timeout() const { return step_.timeout; }

StepRun::Status StepRun::fail(std::string problem) {
    runner_.fail(ScriptRunner::Failure::Error, &step_, std::move(problem));
    return Status::Failed;
}

StepRun::Status StepRun::failExpect(std::string problem) {
    runner_.fail(ScriptRunner::Failure::Expect, &step_, std::move(problem));
    return Status::Failed;
}

bool StepRun::watch(const Expr& expr) {
    JsonValue v;
    std::string error;
    if (!expr.read(runner_.world_, v, error, Expr::Missing::None)) {
        fail(expr.text() + ": " + error);
        return false;
    }
    if (Trace* t = trace()) t->event("watch", {{"expr", JsonValue::string(expr.text())}, {"value", v}});
    // The watch keeps pointers, so `expr` must live as long as the runner: a member of the action,
    // not a local in run(). The value just traced is stored as the last one, so endOfFrame() stays
    // quiet until it changes.
    runner_.watches_.push_back({&step_, &expr, std::move(v)});
    return true;
}

// Each T has its own tag address. Asking for another type drops the stored object first, or
// state() would cast it to the wrong type; references to the old one then dangle, and going back
// to the first type starts it afresh.
std::shared_ptr<void>& StepRun::stateSlot(const void* type) {
    if (runner_.stateType_ != type) {
        runner_.state_.reset();
        runner_.stateType_ = type;
    }
    return runner_.state_;
}

}  // namespace ph
