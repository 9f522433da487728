#pragma once
// Script steps by registration. Every step kind — the engine's own ("frames", "call",
// "expect", ...) and a service's ("walk_to", "drag") — registers beside the code that
// carries it out, never in a central list:
//
//   class WalkTo : public StepAction {
//   public:
//       Status run(StepRun& run) override;   // the Input point of each frame until Done
//   };
//   std::unique_ptr<StepAction> parseWalkTo(StepParse& p) {   // before the run
//       if (!p.value().isString()) return p.error(p.value(), "walk_to takes \"tag:NAME\"");
//       return std::make_unique<WalkTo>(...);
//   }
//   PH_SCRIPT_STEP("walk_to", &parseWalkTo, {"speed"}, 10);   // name, parse, keys, timeout
//
// A step object has exactly one key that names a kind (the action) and may have the
// other keys that kind lists. A kind with a timeout also takes "timeout" (unscaled s,
// >= 0; the kind's own when left out): a step still waiting once that much unscaled
// time has passed since it was reached fails the run ("timed out: ..."). The whole
// script is parsed before the run, so a parse function checks everything the run does
// not need to know; its errors are "FILE:LINE: problem".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json.h"
#include "platform/core/unique_name.h"

namespace ph {

class Expr;
class SceneSource;
class ScriptRunner;
class Trace;
class World;
struct ScriptStep;
struct ValueContext;

class StepRun;

// One step of a parsed script, made by its kind's parse function. It holds what the
// parse found and nothing of a run: what a run keeps goes in StepRun::state().
class StepAction {
public:
    enum class Status { Done, Wait, Failed };

    virtual ~StepAction() = default;
    // Called at the Input point of the frame the step is reached in and, while it
    // answers Wait, at the Input point of every frame after. Done lets the next step
    // run in the same frame. Failed (after run.fail or run.failExpect) ends the run at
    // the end of the frame. A throw fails the run with what it says.
    virtual Status run(StepRun& run) const = 0;
    // What the failure says after "timed out: " when the step is still waiting at its
    // timeout; by default "still waiting after T s (unscaled)".
    virtual std::string timedOut(StepRun& run) const;
};

// What a parse function works with.
class StepParse {
public:
    const JsonValue& step() const { return step_; }    // the whole step object
    const JsonValue& value() const { return value_; }  // what the action key holds
    const std::string& action() const { return action_; }
    const std::string& fileName() const { return file_; }
    const SceneSource* scenes() const { return scenes_; }  // the build list; may be null
    double fps() const { return fps_; }                    // of the fixed step
    const World* world() const { return world_; }          // its published values; may be null

    // Adds "FILE:LINE: problem" at the line of `at`. Returns null, so a parse function
    // can end with `return p.error(...)`.
    std::nullptr_t error(const JsonValue& at, std::string problem);
    // Parses and checks the expression string `v` (an error names the action), false
    // after an error.
    bool expression(const JsonValue& v, Expr& out);
    // How messages name the step: "expect Door.open". By default the action, then the
    // value when it is a string.
    void setLabel(std::string label) { label_ = std::move(label); }

private:
    friend class Script;
    StepParse(const JsonValue& step, const JsonValue& value, std::string action, const std::string& file,
              const SceneSource* scenes, double fps, const World* world, std::vector<std::string>& errors)
        : step_(step), value_(value), action_(std::move(action)), file_(file), scenes_(scenes), fps_(fps),
          world_(world), errors_(errors) {}

    const JsonValue& step_;
    const JsonValue& value_;
    std::string action_;
    const std::string& file_;
    const SceneSource* scenes_;
    double fps_;
    const World* world_;
    std::vector<std::string>& errors_;
    std::string label_;
    bool failed_ = false;
};

// What a step's run works with, from the runner.
class StepRun {
public:
    using Status = StepAction::Status;

    World& world() const;
    // For ph::writeValue on what a script writes: references as "tag:NAME" or
    // "path:A/B[#Class]", assets by name, layers by name or number.
    const ValueContext& values() const;
    Trace* trace() const;

    bool first() const { return first_; }    // the first call since the step was reached
    uint64_t startFrame() const { return startFrame_; }  // the frame it was reached in
    double waited() const;                   // unscaled s since it was reached
    double timeout() const;                  // unscaled s; -1 when the kind has none

    // Failures: the message gets the file, line and label of the step in front.
    Status fail(std::string problem);        // a script error (exit 3)
    Status failExpect(std::string problem);  // a value other than the one expected (exit 1)

    // Traces `expr` now and, at the end of this frame and every frame after, again
    // whenever its value changes (a class with no instance reads none). False, the run
    // failed, when it cannot be read.
    bool watch(const Expr& expr);

    // State of this reach of the step, made on first use and dropped when the step
    // ends (a walk's path, a drag's start point).
    template <class T>
    T& state();

private:
    friend class ScriptRunner;
    StepRun(ScriptRunner& runner, const ScriptStep& step, bool first, uint64_t startFrame, double startUnscaled)
        : runner_(runner), step_(step), first_(first), startFrame_(startFrame), startUnscaled_(startUnscaled) {}
    template <class T>
    static const void* typeTag() {
        static const char tag = 0;
        return &tag;
    }
    std::shared_ptr<void>& stateSlot(const void* type);

    ScriptRunner& runner_;
    const ScriptStep& step_;
    bool first_;
    uint64_t startFrame_;
    double startUnscaled_;
};

using StepParseFn = std::unique_ptr<StepAction> (*)(StepParse& p);

struct StepKind {
    std::string name;               // the action key: "walk_to"
    StepParseFn parse = nullptr;    // null after p.error(...)
    std::vector<std::string> keys;  // the other keys it takes: "equals", "within"
    double timeout = -1;            // unscaled s, >= 0: it takes "timeout", this when left out

    StepKind(std::string name, StepParseFn parse, std::vector<std::string> keys = {}, double timeout = -1)
        : name(std::move(name)), parse(parse), keys(std::move(keys)), timeout(timeout) {}
};

// From static initialisers (PH_SCRIPT_STEP). A name registered twice is a programmer
// error, caught when the first script is parsed.
bool registerStepKind(StepKind kind);
const StepKind* findStepKind(std::string_view name);
// Every registered kind, by name.
const std::vector<const StepKind*>& stepKinds();

template <class T>
T& StepRun::state() {
    std::shared_ptr<void>& slot = stateSlot(typeTag<T>());
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

}  // namespace ph

// PH_SCRIPT_STEP(name, parse[, keys[, timeout]]): a step kind (StepKind's constructor),
// registered beside the code that runs it.
#define PH_SCRIPT_STEP(...) \
    static const bool PH_UNIQUE_NAME(ph_script_step_) = ::ph::registerStepKind(::ph::StepKind(__VA_ARGS__))
