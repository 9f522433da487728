/*
 * Runs one world from its options to an end status: it checks the run length and the start scene,
 * installs services, parses the whole script, loads the first scene and then steps frames until
 * one of several ends is met. The script runner is driven by the world through two handlers, one
 * at input and one at the end of the frame, so the loop learns of a failed step only by asking the
 * runner after runFrame() returns. Start-up failures leave through failWith(); once the handlers
 * are set, the loop leaves by break, so that they are cleared on the way out.
 */
#include "platform/headless/headless.h"

#include <cmath>

#include "platform/core/frame_driver.h"
#include "platform/core/service.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"

namespace ph {

namespace {

// Writes nothing when the world has no trace; the callers also put the text in the result's
// message.
void traceError(World& world, const std::string& text) {
    if (Trace* t = world.trace()) t->event("error", {{"text", JsonValue::string(text)}});
}

// The newline goes in front of a line once there is text, so the result never starts with an added
// one and gets none at its end.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

std::string leftOver(const ScriptRunner& runner) {
    if (runner.finished()) return "the script had run out";
    return std::to_string(runner.stepsLeft()) + " script step(s) not run (next: " + runner.nextFile() + ":" +
           std::to_string(runner.nextLine()) + ")";
}

}  // namespace

HeadlessResult runHeadless(World& world, const HeadlessOptions& options) {
    HeadlessResult result;
    // Fills the one result and returns a copy, so an early exit is a single return. The frame
    // count is read from the world at that moment.
    auto failWith = [&](RunStatus status, std::string message) {
        result.status = status;
        result.message = std::move(message);
        result.frames = world.time().frame;
        return result;
    };

    // --- options and the start scene ----------------------------------------------
    // At least 1: a rate near 0 (1e-300) makes the step infinite, and every position with it.
    if (!(options.fps >= 1 && options.fps <= 1000))
        return failWith(RunStatus::Usage, "--fps takes a frame rate from 1 to 1000");
    // A negative number means not given, so 0 counts as given: --frames 0 with --seconds 0 is
    // refused too.
    if (options.frames >= 0 && options.seconds >= 0)
        return failWith(RunStatus::Usage, "give the run length as --frames or --seconds, not both");
    RunHost* host = options.host;
    // A host gets 0 unless --fps was given and may then bring a measured clock; without a host the
    // step is fixed, 1/60 s at 60 fps.
    FrameDriver driver = host ? host->frameDriver(options.fpsGiven ? options.fps : 0)
                              : FrameDriver::fixedStep(1.0 / options.fps);
    int64_t limit = options.frames;  // -1: until the script runs out (headless) or the host ends it
    // A measured clock counts --seconds in unscaled time; a fixed step in its frames.
    const double secondsLimit = options.seconds >= 0 && !driver.isFixed() ? options.seconds : -1;
    // The test also does the work: framesInSeconds() writes the frame count into limit, so 2.5 s
    // at 60 fps gives 150. Without --seconds the call is skipped and limit keeps options.frames.
    if (options.seconds >= 0 && driver.isFixed() && !framesInSeconds(options.seconds, options.fps, limit))
        return failWith(RunStatus::Usage, "--seconds: " +
                                              (std::isfinite(options.seconds)
                                                   ? formatNumber(options.seconds, JsonValue::Precision::Double)
                                                   : std::string("inf")) +
                                              " s at " + formatNumber(options.fps, JsonValue::Precision::Double) +
                                              " fps is more frames than a run can count (at most " +
                                              std::to_string(kMaxFrames) + ")");
    SceneSource* source = world.sceneSource();
    if (!source || source->sceneCount() == 0) {
        traceError(world, "the build list has no scenes");
        return failWith(RunStatus::ContentError, "the build list has no scenes");
    }
    // Index 0 exists, because an empty build list has already returned above.
    int startScene = 0;
    if (!options.scene.empty()) {
        startScene = source->sceneIndex(options.scene);
        if (startScene < 0) {
            std::string names;
            for (int i = 0; i < source->sceneCount(); ++i) names += (i ? ", " : "") + source->sceneName(i);
            return failWith(RunStatus::Usage, "--scene: no scene \"" + options.scene + "\" in the build list (" + names + ")");
        }
    }
    if (!options.ads.empty()) {
        std::vector<std::string> errors;
        if (!world.settings().applyList(options.ads, "ads", "--ads", errors))
            return failWith(RunStatus::Usage, joinedLines(errors));
    }
    if (Trace* t = world.trace()) t->setClock(&world.time());
    world.setScreen(options.screen);
    installServices(world);  // those the caller has not made already
    if (host) host->servicesReady(world);

    // --- the script: checked whole before anything happens ---------------------------
    Script script;
    {
        // One list takes the faults of the main script and of the added parts, so a fault in
        // either stops the run before the store is written or a scene loads.
        std::vector<std::string> errors;
        if (!options.scriptName.empty())
            Script::parse(options.scriptText, options.scriptName, source, options.fps, script, errors, &world);
        for (const ScriptPart& part : options.scriptsAfter) {
            Script more;  // every part is checked, so one run names all their faults
            if (Script::parse(part.text, part.name, source, options.fps, more, errors, &world)) script.append(std::move(more));
        }
        if (!errors.empty()) {
            for (auto& e : errors) traceError(world, e);
            return failWith(RunStatus::ScriptError, joinedLines(errors));
        }
    }

    // --- the store, then the first scene: loaded, woken, before frame 1 ---------------
    for (auto& [key, value] : options.store) world.setInt(key, value);
    std::vector<std::string> errors;
    if (!world.loadSceneNow(startScene, errors)) {
        for (auto& e : errors) traceError(world, e);
        return failWith(RunStatus::ContentError, "scene \"" + source->sceneName(startScene) + "\" did not load:\n" +
                                                     joinedLines(errors));
    }

    // --- the frame loop ---------------------------------------------------------------
    ScriptRunner runner(world, script, options.assets);
    // The host's events come before the script's steps in the same frame. Both handlers refer to
    // the local runner, so they must not outlive it.
    world.setInputHandler([&runner, host, &world] {
        if (host) host->input(world);
        runner.input();
    });
    world.setEndOfFrameHandler([&runner] { runner.endOfFrame(); });

    // Load errors already listed are the baseline; only those added during the loop end the run.
    // With 2 seen and 5 listed later, the message counts 3.
    size_t loadErrorsSeen = world.loadErrors().size();
    for (;;) {
        // Tested before the frame is run, so --frames 0 runs none.
        if (limit >= 0 && int64_t(world.time().frame) >= limit) {
            if (!runner.finished())
                world.log("run length reached after frame " + std::to_string(world.time().frame) + ": " +
                          leftOver(runner));
            break;
        }
        driver.runFrame(world);
        // Asked first after the frame, so a script failure decides the status even if a scene
        // failed to load or a quit was requested in the same frame.
        if (runner.failure() != ScriptRunner::Failure::None) {
            result.status = runner.failure() == ScriptRunner::Failure::Expect ? RunStatus::ExpectFailed : RunStatus::ScriptError;
            result.message = runner.message();
            break;
        }
        const auto& loadErrors = world.loadErrors();
        if (loadErrors.size() > loadErrorsSeen) {
            for (size_t i = loadErrorsSeen; i < loadErrors.size(); ++i) traceError(world, loadErrors[i]);
            result.status = RunStatus::ContentError;
            result.message = "frame " + std::to_string(world.time().frame) + ": a scene did not load: " +
                             std::to_string(loadErrors.size() - loadErrorsSeen) + " content error(s):\n" +
                             joinedLines({loadErrors.begin() + ptrdiff_t(loadErrorsSeen), loadErrors.end()});
            break;
        }
        if (world.quitRequested()) {
            world.log("quit requested in frame " + std::to_string(world.time().frame) + ": the run ends; " +
                      leftOver(runner));
            break;
        }
        if (host && !host->keepRunning(world)) {
            world.log("the window closed in frame " + std::to_string(world.time().frame) + ": the run ends; " +
                      leftOver(runner));
            break;
        }
        // The tolerance lets a sum of steps that lands a hair short of the limit count as reached.
        // The test follows the frame, so on a measured clock --seconds 0 still runs one.
        if (secondsLimit >= 0 && world.time().unscaled + kDueTolerance >= secondsLimit) {
            if (!runner.finished())
                world.log("run length reached after frame " + std::to_string(world.time().frame) + ": " +
                          leftOver(runner));
            break;
        }
        if (limit < 0 && secondsLimit < 0 && !host && runner.finished()) break;
    }
    // The handlers point at the runner, which is destroyed on return while the world lives on.
    world.setInputHandler(nullptr);
    world.setEndOfFrameHandler(nullptr);
    result.frames = world.time().frame;
    return result;
}

}  // namespace ph
