// The `prankhouse` command line:
//   prankhouse [options]               the game in its window; see usage()
//   prankhouse check [--content DIR]   check every scene and prefab
//   prankhouse --headless [options]    the frame loop without a window
//   prankhouse autoplay --level N ...  the bot plays level N by its plan (app/autoplay.h)
//   prankhouse autoplay --from A --to B ...  levels A to B in one run, through Next
// Exit codes of a run, with or without the window, are ph::RunStatus; docs/scripting.md
// lists them.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay.h"
#include "platform/content/echo.h"
#include "platform/content/files.h"
#include "platform/content/content.h"
#include "platform/content/settings.h"
#include "platform/headless/headless.h"
#include "platform/store/store.h"
#include "platform/core/startup_times.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/window/window_runner.h"

namespace {

namespace fs = std::filesystem;
using ph::RunStatus;

// Exit code of `check` when it finds content faults; 0 means none. A bad option to `check` still
// exits with RunStatus::Usage, through usageError.
constexpr int kCheckFailed = 1;

void usage(std::FILE* out) {
    std::fputs(
        "usage: prankhouse [options]             the game in its window\n"
        "       prankhouse check [--content DIR]\n"
        "       prankhouse --headless [options]  the game without a window, for tests and QA\n"
        "       prankhouse autoplay --level N [--headless] [options]\n"
        "                      the bot plays prank level N (0-14) by content/autoplay/levelN.json,\n"
        "                      on a memory store unless --data-dir is given\n"
        "       prankhouse autoplay --from A --to B [--headless] [options]\n"
        "                      the bot plays levels A to B (0 <= A <= B <= 14) in one run, on to\n"
        "                      each next level by the complete panel's Next\n"
        "options (the window and --headless alike):\n"
        "  --scene NAME        first scene (default: the first of the build list)\n"
        "  --content DIR       content folder (default: the source tree's content/)\n"
        "  --data-dir DIR      folder of the saved store (default: the user's data folder)\n"
        "  --memory-store      keep the store in memory; nothing is saved\n"
        "  --store KEY=VALUE   write a store key before the first scene loads (repeatable)\n"
        "  --fps N             fixed step of 1/N s (headless default 60; the window without it: measured)\n"
        "  --frames N | --seconds S   run length (headless default: until the script ends, 1 frame\n"
        "                      without one; the window: until it is closed)\n"
        "  --script FILE       steps to run (docs/scripting.md)\n"
        "  --trace FILE        JSON Lines trace; - for stdout\n"
        "  --settings FILE     settings over the defaults and content/settings.json\n"
        "  --ads KEY=VALUE,... the ad stand-ins: fill, latency, failures, seed (the ads.* settings below)\n"
        "only --headless:\n"
        "  --screen WxH        screen size in px (default 1920x1080)\n"
        "only the window:\n"
        "  --fullscreen        the whole screen (default: a 1280x720 window)\n"
        "  --screenshot FILE   write the last frame (with --frames N) as a PNG\n"
        "  --no-shadows        the sun casts no shadows, for a slow machine (window.shadows false)\n"
        "settings (content/settings.json, --settings FILE):\n",
        out);
    // The settings part of the help is built from the declarations, so a newly declared setting
    // shows up here with its default and no edit to the text above. The width of 28 pads short
    // keys and does not cut long ones.
    for (const ph::SettingDecl* d : ph::declaredSettings())
        std::fprintf(out, "  %-28s %s (default %s)\n", d->key.c_str(), d->about.c_str(), d->defaultValue.dump().c_str());
}

// Prints the fault and hands back the exit code, so a caller can write `return usageError(...)` in
// one step. Callers that drop the result, as `need` in runGameCli does, must return
// RunStatus::Usage themselves.
int usageError(const std::string& text) {
    std::fprintf(stderr, "prankhouse: %s\n", text.c_str());
    std::fputs("run `prankhouse --help` for the options\n", stderr);
    return int(RunStatus::Usage);
}

// Walks "--name value" and "--name=value" options.
class Args {
public:
    // Holds views, not copies: the characters behind them (argv, or runAutoplay's `forward`
    // strings) must outlive this object and each view it hands out.
    Args(std::vector<std::string_view> args) : args_(std::move(args)) {}
    bool done() const { return i_ >= args_.size(); }
    // The next option's name ("--fps"), and its inline value when written "--fps=30".
    std::string_view next() {
        // No bounds check here: the caller must have seen done() return false first. Clearing
        // `inline_` next keeps a value the caller did not take, as in "--headless=x", from being
        // read as the next option's value.
        std::string_view a = args_[i_++];
        inline_.reset();
        if (a.starts_with("--"))
            if (size_t eq = a.find('='); eq != std::string_view::npos) {
                // The split is at the first '=', so "--store=Level=3" gives the name "--store" and
                // the value "Level=3". A separate value such as "Level=3" comes through value()
                // and is not split at all.
                inline_ = a.substr(eq + 1);
                return a.substr(0, eq);
            }
        return a;
    }
    // Lets an option that takes no value refuse one: "--fullscreen=yes" is a usage error rather
    // than a silent "on".
    bool hasInline() const { return inline_.has_value(); }
    // The option's value; false when it has none.
    bool value(std::string_view& out) {
        // An inline value wins over the next argument. "--fps=" yields an empty value and true, so
        // callers that need text must test for empty as well.
        if (inline_) {
            out = *inline_;
            inline_.reset();
            return true;
        }
        if (done()) return false;
        // The next argument is taken whatever it looks like, even when it starts with "--"; it is
        // then used up and next() will not see it as an option.
        out = args_[i_++];
        return true;
    }

private:
    std::vector<std::string_view> args_;
    size_t i_ = 0;
    // Set by next() and cleared by value(), so it belongs to the option read last.
    std::optional<std::string_view> inline_;
};

// Reads all of `s` as one number: "30" passes, while "", "30fps" and an integer too large for T
// fail. `out` may already have changed on failure ("30fps" leaves 30 in it), so use it only after
// true. std::from_chars ignores the locale and takes no leading space or '+'.
template <class T>
bool parseNumber(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// --- check -------------------------------------------------------------------------

int runCheck(Args& args) {
    // Gathers the faults of opening the content, of its scenes and prefabs and of the bot's plans
    // in one list, so a single run reports them together. --content replaces this built-in folder;
    // given twice, the last one counts.
    fs::path contentDir = PH_CONTENT_DIR;
    while (!args.done()) {
        std::string_view opt = args.next(), v;
        if (opt == "--content") {
            if (!args.value(v) || v.empty()) return usageError("--content needs a folder");
            contentDir = fs::path(v);
        } else {
            return usageError("check: unknown option \"" + std::string(opt) + "\"");
        }
    }
    std::vector<std::string> errors;
    std::unique_ptr<ph::Content> content = ph::Content::open(contentDir, errors);
    // Without a content object there is nothing to look into further, and the errors from opening
    // it stand alone. When open() returns one along with errors, the deeper checks still run and
    // add theirs.
    if (content) {
        std::vector<std::string> more = content->checkAll();
        errors.insert(errors.end(), more.begin(), more.end());
        // The opened content goes along as the scene source, which readPlan does not have when it
        // checks a plan before a run. A level with no plan file adds no error.
        autoplay::checkPlans(contentDir, content.get(), errors);
    }
    // Counted before the list is capped, so the summary and the exit code rest on the full number
    // of errors, not on how many lines are printed.
    const size_t count = errors.size();
    ph::capErrorList(errors);
    for (auto& e : errors) std::fprintf(stderr, "%s\n", ph::printableLine(e).c_str());
    if (count > 0) {
        std::fprintf(stderr, "prankhouse check: %zu content error(s) in %s\n", count,
                     ph::printableLine(contentDir.string()).c_str());
        return kCheckFailed;
    }
    std::printf("prankhouse check: content OK (%d scene(s) in %s)\n", content ? content->sceneCount() : 0,
                contentDir.string().c_str());
    return 0;
}

// --- a run: headless or in the window ----------------------------------------------

// `scripts` run after any --script, in turn (HeadlessOptions::scriptsAfter). `judge`,
// when given, looks at the world the run leaves: a line it returns fails a run that
// passed (exit 3) and is printed after the run's own message.
int runGameCli(Args& args, bool headless, std::vector<ph::ScriptPart> scripts = {},
               const std::function<std::string(ph::World&)>& judge = {}) {
    // Works in stages: parse the options, read the settings and script files, open the trace and
    // the content, fill a world, run it, then close the trace. Each stage can end the call with
    // its own exit code, and nothing is simulated until the earlier ones have passed.
    ph::HeadlessOptions options;
    options.scriptsAfter = std::move(scripts);
    ph::WindowRunOptions window;
    fs::path contentDir = PH_CONTENT_DIR;
    // Left empty when --data-dir is not given, which is how the clash with --memory-store is
    // noticed and the default folder chosen further down.
    std::optional<fs::path> dataDir;
    bool memoryStore = false, noShadows = false;
    std::string scriptFile, traceFile, settingsFile;

    while (!args.done()) {
        std::string_view opt = args.next(), v;
        // An empty value ("--data-dir ''") is never meant: it would name the current
        // folder, or nothing at all.
        auto need = [&](const char* what) {
            // Fills `v` for the branch that called it. On false the message is already printed, so
            // the branch just returns the usage code.
            if (args.value(v) && !v.empty()) return true;
            usageError(std::string(opt) + " needs " + what);
            return false;
        };
        // The choice was made before this call and arrives as `headless`; the word is still among
        // the arguments and has to be skipped, or it would end as an unknown option.
        if (opt == "--headless") continue;
        if (!headless && opt == "--screen")
            return usageError("--screen is for --headless: the window's own size is the screen");
        if (headless && (opt == "--fullscreen" || opt == "--screenshot" || opt == "--no-shadows"))
            return usageError(std::string(opt) + " needs the window: leave out --headless");
        if (opt == "--fullscreen") {
            if (args.hasInline()) return usageError("--fullscreen takes no value");
            window.window.fullscreen = true;
        } else if (opt == "--no-shadows") {
            if (args.hasInline()) return usageError("--no-shadows takes no value");
            noShadows = true;
        } else if (opt == "--screenshot") {
            if (!need("a file")) return int(RunStatus::Usage);
            window.screenshot = fs::path(v);
        } else if (opt == "--memory-store") {
            if (args.hasInline()) return usageError("--memory-store takes no value");
            memoryStore = true;
        } else if (opt == "--scene") {
            if (!need("a scene name")) return int(RunStatus::Usage);
            options.scene = std::string(v);
        } else if (opt == "--content") {
            if (!need("a folder")) return int(RunStatus::Usage);
            contentDir = fs::path(v);
        } else if (opt == "--data-dir") {
            if (!need("a folder")) return int(RunStatus::Usage);
            dataDir = fs::path(v);
        } else if (opt == "--store") {
            if (!need("KEY=VALUE")) return int(RunStatus::Usage);
            size_t eq = v.find('=');
            int value = 0;
            // "Level=3" stores 3 under "Level"; "=3", "Level" and "Level=3x" are refused. Pairs
            // are kept in the order given, repeats included.
            if (eq == std::string_view::npos || eq == 0 || !parseNumber(v.substr(eq + 1), value))
                return usageError("--store takes KEY=VALUE with a whole number (32-bit), got \"" + std::string(v) + "\"");
            options.store.emplace_back(std::string(v.substr(0, eq)), value);
        } else if (opt == "--fps") {
            if (!need("a frame rate")) return int(RunStatus::Usage);
            // At least 1: a rate near 0 makes the step infinite, and every position with it.
            if (!parseNumber(v, options.fps) || !(options.fps >= 1 && options.fps <= 1000))
                return usageError("--fps takes a frame rate from 1 to 1000, got \"" + std::string(v) + "\"");
            options.fpsGiven = true;
        } else if (opt == "--frames") {
            if (!need("a frame count")) return int(RunStatus::Usage);
            if (!parseNumber(v, options.frames) || options.frames < 0)
                return usageError("--frames takes a whole number >= 0, got \"" + std::string(v) + "\"");
        } else if (opt == "--seconds") {
            if (!need("a length in seconds")) return int(RunStatus::Usage);
            if (!parseNumber(v, options.seconds) || !(options.seconds >= 0))
                return usageError("--seconds takes a number >= 0, got \"" + std::string(v) + "\"");
        } else if (opt == "--script") {
            if (!need("a file")) return int(RunStatus::Usage);
            // Just the name is kept here. The file is read once all options have parsed, so a
            // later bad option is reported before any file is touched.
            scriptFile = std::string(v);
        } else if (opt == "--trace") {
            if (!need("a file or -")) return int(RunStatus::Usage);
            traceFile = std::string(v);
        } else if (opt == "--settings") {
            if (!need("a file")) return int(RunStatus::Usage);
            settingsFile = std::string(v);
        } else if (opt == "--ads") {  // over --settings; checked by runHeadless before the run
            if (!need("KEY=VALUE,...")) return int(RunStatus::Usage);
            // Repeated --ads add up instead of replacing: "--ads fill=1 --ads seed=7" becomes
            // "fill=1,seed=7".
            options.ads += (options.ads.empty() ? "" : ",") + std::string(v);
        } else if (opt == "--screen") {
            if (!need("WxH")) return int(RunStatus::Usage);
            // For "1920x1080" the split falls at index 4, giving 1920 and 1080. "1920x1080x2" is
            // refused, since "1080x2" is not a whole number.
            size_t x = v.find('x');
            ph::Screen s;
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), s.width) ||
                !parseNumber(v.substr(x + 1), s.height) || s.width <= 0 || s.height <= 0)
                return usageError("--screen takes WIDTHxHEIGHT in px, as 1920x1080, got \"" + std::string(v) + "\"");
            options.screen = s;
        } else {
            return usageError("unknown option \"" + std::string(opt) + "\"");
        }
    }
    // The parsing above lets no negative number through, so a value below 0 here stands for an
    // option that was not given.
    if (options.frames >= 0 && options.seconds >= 0) return usageError("give --frames or --seconds, not both");
    if (memoryStore && dataDir) return usageError("give --memory-store or --data-dir, not both");
    if (std::string error; !headless && !ph::checkWindowOptions(options, window, error)) return usageError(error);

    // Read and checked whole before anything runs; applied over the content's own below.
    std::string settingsText;
    if (!settingsFile.empty()) {
        if (std::string why; !ph::readFileWithin(settingsFile, ph::kMaxSettingsBytes, "a settings file", settingsText, why))
            return usageError("cannot read the settings " + settingsFile + ": it " + why);
        std::vector<std::string> faults;
        if (!ph::Settings::check(settingsText, settingsFile, faults)) {
            for (auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
            return usageError("--settings " + settingsFile + ": " + std::to_string(faults.size()) + " error(s)");
        }
    }

    if (!scriptFile.empty()) {
        // An unreadable script exits with ScriptError, whereas an unreadable settings file counts
        // as a usage error.
        if (std::string why; !ph::readFileWithin(scriptFile, ph::kMaxScriptBytes, "a script", options.scriptText, why)) {
            std::fprintf(stderr, "prankhouse: cannot read the script %s: it %s\n", scriptFile.c_str(), why.c_str());
            return int(RunStatus::ScriptError);
        }
        options.scriptName = scriptFile;
    }

    // The trace outlives the world: destruction callbacks may still log.
    std::FILE* traceOut = nullptr;
    if (traceFile == "-") {
        traceOut = stdout;
    } else if (!traceFile.empty()) {
        // Mode "w" empties an existing file, so this comes after the options, settings and script
        // have been accepted: a mistake in those leaves the previous trace as it was.
        traceOut = std::fopen(traceFile.c_str(), "w");
        if (!traceOut) return usageError("cannot write the trace " + traceFile + ": " + std::strerror(errno));
    }
    std::unique_ptr<ph::Trace> trace;
    if (traceOut) trace = std::make_unique<ph::Trace>(traceOut);
    // Closes the file on the early returns below, such as the one for content errors. stdout is
    // not ours to close. The normal end closes the file itself, to see whether that worked, and
    // then clears `f` so it is not closed twice.
    struct CloseTrace {
        std::FILE* f;
        ~CloseTrace() {
            if (f && f != stdout) std::fclose(f);
        }
    } closeTrace{traceOut};

    ph::startupMark("main: options read");
    std::vector<std::string> errors;
    std::unique_ptr<ph::Content> content = ph::Content::open(contentDir, errors);
    ph::startupMark("content opened");

    // Declared outside the block because the world ends with it: the world must be gone, with
    // whatever its destruction logs, before the trace file is closed and checked.
    int status = 0;
    {
        ph::World world;
        world.setTrace(trace.get());
        if (trace) trace->setClock(&world.time());
        // Any error stops the run, even if a content object came back. The world and the trace's
        // clock are set up first so that the errors can go into the trace as well as to stderr.
        if (!errors.empty() || !content) {
            const size_t count = errors.size();
            ph::capErrorList(errors);
            for (auto& e : errors) {
                std::fprintf(stderr, "%s\n", ph::printableLine(e).c_str());
                if (trace) trace->event("error", {{"text", ph::JsonValue::string(e)}});
            }
            std::fprintf(stderr, "prankhouse: the content in %s has %zu error(s)\n",
                         ph::printableLine(contentDir.string()).c_str(), count);
            return int(RunStatus::ContentError);
        }
        world.setSceneSource(content.get());
        // Layers go on in order and a later one overrides an earlier: the content's own settings,
        // then --settings, then --no-shadows. Moving this line down would wipe out what the others
        // had set.
        world.settings() = content->settings();
        if (!settingsFile.empty()) {
            std::vector<std::string> faults;  // checked above: none
            world.settings().apply(settingsText, settingsFile, faults);
        }
        if (noShadows) {
            std::vector<std::string> faults;  // a declared key of its own type: none
            world.settings().apply(std::string_view(R"({"window.shadows": false})"), "--no-shadows", faults);
        }

        window.dataDir = dataDir ? *dataDir : ph::defaultDataDir();
        std::unique_ptr<ph::Store> store;
        if (memoryStore) {
            store = std::make_unique<ph::MemoryStore>();
        } else {
            std::vector<std::string> messages;
            fs::path dir = dataDir ? *dataDir : ph::defaultDataDir();
            // Messages are passed on whether or not a store came back, so the reason for a failure
            // is printed ahead of the line that suggests other options.
            store = ph::openSqliteStore(dir / ph::kStoreFileName, messages);
            for (auto& m : messages) world.log(m);  // the debug log: stderr and the trace
            if (!store) {
                std::fprintf(stderr, "prankhouse: no store can be made in %s; try --data-dir DIR or --memory-store\n",
                             dir.string().c_str());
                return int(RunStatus::Usage);
            }
        }
        // Must be set before the move below, which leaves `store` null. The callback holds a
        // reference to `world`, which now receives the store.
        store->onError = [&world](const std::string& line) { world.log(line); };
        world.setStore(std::move(store));

        ph::Content* c = content.get();
        // Looks an asset up by name and insists on its kind. A missing name and a wrong kind both
        // give null but differ in their message. It holds a plain pointer to the content, so it
        // may be called only while `content` lives.
        options.assets = [c](std::string_view name, ph::AssetKind kind, std::string& error) -> const ph::Asset* {
            const ph::Asset* a = c->findAsset(name);
            if (!a) error = "no asset \"" + std::string(name) + "\"";
            else if (a->kind != kind) error = "\"" + std::string(name) + "\" is a " + ph::assetKindName(a->kind) +
                                              ", not a " + ph::assetKindName(kind);
            return a && a->kind == kind ? a : nullptr;
        };

        ph::startupMark("store opened");
        ph::HeadlessResult r = headless ? ph::runHeadless(world, options) : ph::runWindow(world, options, window);
        if (r.status != RunStatus::Ok) std::fprintf(stderr, "prankhouse: %s\n", ph::printableLine(r.message).c_str());
        // Asked whatever the run's status, and here because it needs the world still alive. Its
        // reason is printed even for a run that had already failed, but the status changes only if
        // it was Ok, so the first cause keeps its exit code.
        if (const std::string why = judge ? judge(world) : std::string(); !why.empty()) {
            std::fprintf(stderr, "prankhouse: %s\n", ph::printableLine(why).c_str());
            if (trace) trace->event("error", {{"text", ph::JsonValue::string(why)}});
            if (r.status == RunStatus::Ok) r.status = RunStatus::ScriptError;
        }
        status = int(r.status);
    }
    // A trace that did not reach its file (a full disk, /dev/full) fails a run that passed:
    // whoever reads it would find it cut short.
    if (traceOut) {
        // Two places can show a failed write: the trace's own record, and the flush or close,
        // where buffered text may first meet a full disk. The recorded error is kept if there is
        // one; EIO stands in when closing fails without setting errno.
        int err = trace->writeError();
        const int closed = traceOut == stdout ? std::fflush(stdout) : std::fclose(traceOut);
        if (!err && closed != 0) err = errno ? errno : EIO;
        closeTrace.f = nullptr;
        if (err) {
            std::fprintf(stderr, "prankhouse: the trace %s could not be written: %s\n",
                         traceFile == "-" ? "on stdout" : traceFile.c_str(), std::strerror(err));
            // A run that failed for another reason keeps that exit code.
            if (status == 0) status = int(RunStatus::Usage);
        }
    }
    return status;
}

// --- autoplay ----------------------------------------------------------------------

// `autoplay --level N | --from A --to B [--headless] [options]`: the run's options,
// less --scene, --script and --store Level (the command sets them), with the level's
// plan, or the run of plans A to B, as the script. Every plan is read and checked
// before anything runs.
int runAutoplay(const std::vector<std::string_view>& all) {
    // Turns the autoplay command line into one for runGameCli: level options are taken out, the
    // rest is copied here, and scene, store and starting level are added at the end. Options it
    // does not know are passed along for runGameCli to refuse.
    std::vector<std::string> forward;
    std::optional<int> level, from, to;
    bool headless = false, storeGiven = false;
    fs::path contentDir = PH_CONTENT_DIR;
    Args args(all);
    while (!args.done()) {
        std::string_view opt = args.next(), v;
        if (opt == "--level" || opt == "--from" || opt == "--to") {
            int n = -1;
            if (!args.value(v) || !parseNumber(v, n) || n < 0 || n >= autoplay::kLevels)
                return usageError("autoplay: " + std::string(opt) + " takes a prank level from 0 to 14, got \"" +
                                  std::string(v) + "\"");
            (opt == "--level" ? level : opt == "--from" ? from : to) = n;
            continue;
        }
        if (opt == "--scene" || opt == "--script")
            return usageError("autoplay: " + std::string(opt) + " is the plan's; leave it out");
        forward.emplace_back(opt);
        if (opt == "--headless") {
            headless = true;
            continue;
        }
        // The options without a value must be listed here. One missing from the list would swallow
        // the argument after it, so a new flag in runGameCli needs adding here too.
        if (opt == "--memory-store" || opt == "--fullscreen" || opt == "--no-shadows") continue;
        if (opt == "--data-dir") storeGiven = true;
        if (!args.value(v)) return usageError(std::string(opt) + " needs a value");
        // Noted for finding the plans and also forwarded, so the plans and the game come from the
        // same folder.
        if (opt == "--content") contentDir = fs::path(v);
        forward.emplace_back(v);
    }
    const bool run = from || to;
    if (level && run) return usageError("autoplay: give --level N, or a run --from A --to B, not both");
    if (!level && !run)
        return usageError("autoplay needs --level N, a prank level from 0 to 14, or a run --from A --to B "
                          "(0 <= A <= B <= 14)");
    // A run may leave out one end: "--from 12" goes on to the last level, and "--to 3" starts at
    // level 0.
    const int first = level ? *level : from.value_or(0);
    const int last = level ? *level : to.value_or(autoplay::kLevels - 1);
    if (first > last)
        return usageError("autoplay: --from " + std::to_string(first) + " is past --to " + std::to_string(last) +
                          ": a run goes up from level A to level B, 0 <= A <= B <= 14");

    // One empty part, ready for readPlan to fill for a single level. runParts clears the list and
    // builds its own.
    std::vector<ph::ScriptPart> parts(1);
    std::vector<std::string> errors;
    const bool read = run ? autoplay::runParts(contentDir, first, last, parts, errors)
                          : autoplay::readPlan(contentDir, first, parts[0], errors);
    if (!read) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", ph::printableLine(e).c_str());
        return int(RunStatus::ScriptError);
    }
    // Saved progress is the player's: only a store the caller names is opened.
    if (!storeGiven && std::find(forward.begin(), forward.end(), "--memory-store") == forward.end())
        forward.emplace_back("--memory-store");
    // "--from 4 --to 7" adds "--scene GamePlay --store Level=4". Being last, this Level comes
    // after any --store pairs the caller gave.
    for (std::string s : {std::string("--scene"), std::string("GamePlay"), std::string("--store"),
                          "Level=" + std::to_string(first)})
        forward.push_back(std::move(s));
    // Built once `forward` is complete: another push_back could move the strings and leave these
    // views dangling. `forward` stays alive until runGameCli returns.
    std::vector<std::string_view> views(forward.begin(), forward.end());
    Args runArgs(views);
    // However its steps end, a plan whose level failed has not played it.
    return runGameCli(runArgs, headless, std::move(parts), autoplay::levelFailure);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> all(argv + 1, argv + argc);
    // Handled first because front() below needs at least one argument. No arguments means the game
    // in its window.
    if (all.empty()) {
        Args args(all);
        return runGameCli(args, false);
    }
    std::string_view first = all.front();
    if (first == "--help" || first == "-h" || first == "help") {
        usage(stdout);
        return 0;
    }
    if (first == "check") {
        Args args({all.begin() + 1, all.end()});
        return runCheck(args);
    }
    // Comes before the search for --headless: "autoplay --level 3 --headless" holds that word too
    // and would otherwise start a plain headless run.
    if (first == "autoplay") return runAutoplay({all.begin() + 1, all.end()});
    // The word may stand anywhere, so "--fps 30 --headless" runs without a window as well.
    for (auto a : all)
        if (a == "--headless") {
            Args args(all);
            return runGameCli(args, true);
        }
    // Any other word with leading dashes goes to runGameCli, which names it if it is unknown; a
    // bare word is reported as an unknown command.
    if (first.starts_with("--")) {  // options of the window
        Args args(all);
        return runGameCli(args, false);
    }
    return usageError("unknown command \"" + std::string(first) + "\"");
}
