#pragma once
// Run scripts: a JSON array of steps (JSON with comments) that drive a run from the
// Input point of its frames. docs/scripting.md describes the format for QA.
//
//   [ {"store": {"Level": 3}}, {"load": "GamePlay"}, {"frames": 2},
//     {"until": "GamePlayUI.playing", "equals": true, "timeout": 5},
//     {"call": "GamePlayUI.OnComplete"}, {"expect": "store.Level", "equals": 4},
//     {"watch": ["time.scale", "scene.name"]} ]
//
// Each step kind registers itself (script_step.h); the engine's own are in
// engine_steps.cpp. A script is parsed and checked against the registry and the build
// list before the run; what only the run can know (which object a tag names, whether a
// class has one instance) is resolved when the step runs, and a failure ends the run.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/json.h"
#include "platform/script/expr.h"
#include "platform/script/script_step.h"

namespace ph {

class World;
class SceneSource;

// Resolves an asset by name for "set" on an asset field; null with `error` if none.
using AssetLookup = std::function<const Asset*(std::string_view name, AssetKind kind, std::string& error)>;

// Waits and run lengths count frames in 64 bits: at most this many.
constexpr int64_t kMaxFrames = std::numeric_limits<int64_t>::max();

// The whole frames of a 1/fps step in `seconds` (unscaled), rounded to the nearest;
// false when that is no count a run can keep (not finite, or past kMaxFrames).
bool framesInSeconds(double seconds, double fps, int64_t& frames);

struct ScriptStep {
    const StepKind* kind = nullptr;
    std::string file;                    // the script file it came from, as messages name it
    int line = 0;                        // in that file
    std::string label;                   // "expect ScTest.count", as messages name the step
    double timeout = -1;                 // unscaled s; -1: the kind takes none
    std::unique_ptr<StepAction> action;
};

class Script {
public:
    // Parses and checks `text`; `fileName` is how messages name it. `source` (may be
    // null) checks scene names; `fps` turns {"seconds": S} into frames; `world` (may be
    // null) admits the named values it publishes. On failure `errors` holds one
    // "FILE:LINE: problem" line each.
    static bool parse(std::string_view text, std::string fileName, const SceneSource* source, double fps,
                      Script& out, std::vector<std::string>& errors, const World* world = nullptr);

    // Puts `more`'s steps after this one's: the two run as one script, each step still
    // named by its own file and line.
    void append(Script&& more);

    const std::vector<ScriptStep>& steps() const { return steps_; }
    const std::string& fileName() const { return fileName_; }  // of the first part

private:
    std::string fileName_;
    std::vector<ScriptStep> steps_;
};

// Runs a script in a world. The owner calls input() at the world's Input point and
// endOfFrame() at the very end of every frame (World::setInputHandler and
// setEndOfFrameHandler).
class ScriptRunner {
public:
    enum class Failure { None, Expect, Error };

    ScriptRunner(World& world, const Script& script, AssetLookup assets = {});

    void input();       // runs steps until one waits
    void endOfFrame();  // checks the watches

    bool finished() const { return pc_ >= script_.steps().size(); }  // every step has run
    Failure failure() const { return failure_; }
    const std::string& message() const { return message_; }  // of the failure
    size_t stepsLeft() const { return script_.steps().size() - pc_; }
    int nextLine() const { return finished() ? 0 : script_.steps()[pc_].line; }
    const std::string& nextFile() const { return finished() ? script_.fileName() : script_.steps()[pc_].file; }

private:
    friend class StepRun;
    struct Watch {
        const ScriptStep* step;  // for the line in messages
        const Expr* expr;
        JsonValue last;
    };

    StepAction::Status runGuarded(const ScriptStep& s, StepRun& run);
    void fail(Failure kind, const ScriptStep* at, std::string text);

    World& world_;
    const Script& script_;
    AssetLookup assets_;
    ValueContext ctx_;

    size_t pc_ = 0;             // the next step, or the one waiting
    bool reached_ = false;      // the step at pc_ has run at least once
    uint64_t reachedFrame_ = 0;
    double reachedUnscaled_ = 0;
    std::shared_ptr<void> state_;  // StepRun::state() of the step at pc_
    const void* stateType_ = nullptr;
    std::vector<Watch> watches_;
    JsonValue scratch_;         // the watch read, kept so a frame allocates little

    Failure failure_ = Failure::None;
    std::string message_;
};

}  // namespace ph
