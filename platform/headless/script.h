#pragma once
// Run scripts: a JSON array of steps (JSON with comments) that drive a run from the
// Input point of its frames. docs/scripting.md describes the format for QA.
//
//   [ {"store": {"Level": 3}}, {"load": "GamePlay"}, {"frames": 2},
//     {"until": "GamePlayUI.playing", "equals": true, "timeout": 5},
//     {"call": "GamePlayUI.OnComplete"}, {"expect": "store.Level", "equals": 4},
//     {"watch": ["time.scale", "scene.name"]} ]
//
// A script is parsed and checked against the registry and the build list before the
// run; what only the run can know (which object a tag names, whether a class has one
// instance) is resolved when the step runs, and a failure ends the run.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless/expr.h"
#include "platform/content/json.h"

namespace ph {

class World;
class SceneSource;
struct ClassInfo;
struct OpInfo;

// Resolves an asset by name for "set" on an asset field; null with `error` if none.
using AssetLookup = std::function<const Asset*(std::string_view name, AssetKind kind, std::string& error)>;

// Waits and run lengths count frames in 64 bits: at most this many.
constexpr int64_t kMaxFrames = std::numeric_limits<int64_t>::max();

// The whole frames of a 1/fps step in `seconds` (unscaled), rounded to the nearest;
// false when that is no count a run can keep (not finite, or past kMaxFrames).
bool framesInSeconds(double seconds, double fps, int64_t& frames);

struct ScriptStep {
    enum class Kind { Store, Load, Frames, Until, Call, Set, Expect, Watch };
    Kind kind = Kind::Frames;
    int line = 0;       // in the script file
    std::string label;  // "expect ScTest.count", as messages name the step

    std::vector<std::pair<std::string, int>> store;  // Store
    int scene = -1;                                  // Load: build index
    int64_t frames = 0;                              // Frames (and seconds, turned into frames)
    std::vector<Expr> exprs;                         // Until, Set, Expect: one; Watch: each
    bool hasEquals = false;                          // Until, Expect
    JsonValue equals;
    double within = -1;                              // >= 0: numbers compare within this
    double timeout = 0;                              // Until: unscaled s
    JsonValue value;                                 // Set
    const ClassInfo* cls = nullptr;                  // Call
    std::string path;                                // Call: Type@path, empty for the one instance
    const OpInfo* op = nullptr;
    std::vector<JsonValue> args;
};

class Script {
public:
    // Until steps without "timeout" give up after this much unscaled time.
    static constexpr double kDefaultTimeout = 30;  // s

    // Parses and checks `text`; `fileName` is how messages name it. `source` (may be
    // null) checks scene names; `fps` turns {"seconds": S} into frames; `world` (may be
    // null) admits the named values it publishes. On failure `errors` holds one
    // "FILE:LINE: problem" line each.
    static bool parse(std::string_view text, std::string fileName, const SceneSource* source, double fps,
                      Script& out, std::vector<std::string>& errors, const World* world = nullptr);

    const std::vector<ScriptStep>& steps() const { return steps_; }
    const std::string& fileName() const { return fileName_; }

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

private:
    struct Watch {
        const ScriptStep* step;  // for the line in messages
        const Expr* expr;
        JsonValue last;
    };

    bool runStep(const ScriptStep& s);  // false on a failure
    bool untilHolds(const ScriptStep& s, bool& holds);
    bool call(const ScriptStep& s);
    void fail(Failure kind, const ScriptStep* at, std::string text);

    World& world_;
    const Script& script_;
    AssetLookup assets_;
    ValueContext ctx_;

    size_t pc_ = 0;                 // the next step, or the one waiting
    bool waitingFrames_ = false;
    uint64_t resumeFrame_ = 0;      // Frames: the frame whose Input point goes on
    bool waitingUntil_ = false;
    double untilStart_ = 0;         // unscaled s when the until step was reached
    std::vector<Watch> watches_;
    JsonValue scratch_;             // the watch read, kept so a frame allocates little

    Failure failure_ = Failure::None;
    std::string message_;
};

}  // namespace ph
