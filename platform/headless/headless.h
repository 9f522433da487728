#pragma once
// The headless runner: the frame loop at a fixed step, as fast as it goes, with no
// window and no audio, driven by a script. `prankhouse --headless` is a thin shell
// around runHeadless(); tests call it directly with an in-memory trace. The window
// runs the very same start-up, script, trace and exit statuses through it, as a
// RunHost that brings its own clock, events and end.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/frame_driver.h"
#include "platform/core/screen.h"
#include "platform/script/script.h"

namespace ph {

class World;

// The run's exit status; the command line returns it as its exit code.
enum class RunStatus : int {
    Ok = 0,            // the run reached its end, or the game quit
    ExpectFailed = 1,  // an expect step read another value
    Usage = 2,         // a bad option: unknown scene, both --frames and --seconds, ...
    ScriptError = 3,   // the script does not parse, a step cannot run, an until timed out
    ContentError = 4,  // a scene did not load, at the start or during the run
    NoWindow = 5,      // the window cannot open: no display, no OpenGL 3.3, no font (never headless)
};

// What a front end adds to a run: the window is one. Headless runs have none.
class RunHost {
public:
    virtual ~RunHost() = default;
    // The run's frame driver; `fps` is the fixed step's rate when one was asked for
    // (--fps), else 0.
    virtual FrameDriver frameDriver(double fps) = 0;
    // The services are made, the first scene not yet loaded: open what needs them.
    virtual void servicesReady(World&) {}
    // At the Input point of every frame, before the script's steps: its events.
    virtual void input(World&) {}
    // After every frame: false ends the run with status Ok (the player closed it).
    virtual bool keepRunning(World&) { return true; }
};

// A script's text and the file name its messages give.
struct ScriptPart {
    std::string text;
    std::string name;
};

struct HeadlessOptions {
    std::string scene;     // the first scene; empty: index 0 of the build list
    double fps = 60;       // frames per s of the fixed step, > 0
    bool fpsGiven = false; // with a host: --fps was given, so the window steps fixed too
    int64_t frames = -1;   // run length in frames; -1: not given
    double seconds = -1;   // run length in unscaled s (rounded to frames); -1: not given
    // The script's text and how messages name it (its file). An empty name: no script,
    // which runs like an empty one.
    std::string scriptText;
    std::string scriptName;
    // Run after that script, in turn, as one script with it: each part is read as its
    // own file (its faults and failures name it and its lines), its first step follows
    // the last part's last in the same frame, and watches go on to the run's end.
    std::vector<ScriptPart> scriptsAfter;
    std::vector<std::pair<std::string, int>> store;  // written before the first scene loads
    // --ads: "KEY=VALUE,..." over the "ads." settings (the ad stand-ins' fill, latency,
    // failures, seed), applied before anything runs; a bad list is a Usage failure.
    std::string ads;
    Screen screen;
    AssetLookup assets;  // for "set" on asset fields; may be empty
    // The front end; null: headless. With a host and no run length the run goes on
    // until the host ends it, script or not; --seconds counts unscaled time then.
    RunHost* host = nullptr;
};

struct HeadlessResult {
    RunStatus status = RunStatus::Ok;
    std::string message;  // why it failed; one line or several
    uint64_t frames = 0;  // frames run
};

// Runs `world` (its scene source, store and trace already set) as the options say.
// With no length given the run ends at the end of the frame in which the script runs
// out (frame 1 for no script). A failure ends the run at the end of its frame; so does
// a quit the game asks for (status Ok, the script steps left over logged in one line).
HeadlessResult runHeadless(World& world, const HeadlessOptions& options);

}  // namespace ph
