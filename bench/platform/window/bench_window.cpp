// What the window's picture costs on this machine's OpenGL (under Xvfb: Mesa's software
// rasteriser, llvmpipe), at 1280 × 720, vsync off, each frame finished (glFinish) and
// swapped before the next: 400 lit, textured boxes with the HUD canvas, drawn by the
// renderer as the game is; and, in the same run, the same 400 boxes as one unlit
// instanced draw of one colour, the least the rasteriser can be asked for that scene.
// The house: the same scene with two teacher figures walking and dancing in front of the
// boxes and two particle effects (fire and steam), against the same batch. And the
// shipped "GamePlay" as a player sees it: level 1 standing at the laptop on the lawn,
// level 12's explosion in its cut-scene's camera, each against the batch of its meshes.
// Every lit scene is drawn with the sun's shadows, as the game draws it, and once more
// without them (`--no-shadows`), in the same run.
// Median and 95th percentile ms per frame over PH_BENCH_FRAMES frames (default 300) of
// each, taken in turns of 20 frames.
// Launch: the game (`prankhouse --frames 1`, the menu) against a bare window (this
// program again with --bare-window: the same SDL window and GL context, one swap), each
// started as a process and timed from its start until it has drawn its first frame and
// closed, median of PH_BENCH_LAUNCHES runs (default 5).
// Needs a display: `xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_window`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/loaded_world.h"
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/script/script.h"
#include "platform/ui/mesh.h"
#include "platform/ui/render_list.h"
#include "platform/window/font_files.h"
#include "platform/window/mat4.h"
#include "platform/window/screenshot.h"
#include "platform/window/views.h"
#include "platform/window/window.h"
#include "platform/window/window_renderer.h"

using namespace ph;

namespace {

using Clock = std::chrono::steady_clock;

int framesPerRun() {
    const char* n = std::getenv("PH_BENCH_FRAMES");
    const int v = n ? std::atoi(n) : 300;
    return v > 0 ? v : 300;
}

// 20 × 20 boxes on the floor ahead, 0.8 m each, 1.3 m apart, staggered in height; a sun;
// the eye at 1.6 m looking a little down; the HUD: a top bar with the level's text and
// its timer, four round buttons and a move stick at the bottom. With `effects`, two
// teachers (posed by the showcase's controllers) and a fire and a steaming bath among
// the front boxes.
std::string benchScene(bool effects) {
    std::string s = R"({ "objects": [
      { "name": "Eye", "tag": "MainCamera", "position": [0, 4, -3], "rotation": [18, 0, 0],
        "components": [ { "type": "Camera", "near": 0.1 } ] },
      { "name": "Sun", "rotation": [50, 30, 0], "components": [ { "type": "Light" } ] })";
    for (int z = 0; z < 20; ++z)
        for (int x = 0; x < 20; ++x)
            s += R"(, { "name": "B)" + std::to_string(z * 20 + x) + R"(", "position": [)" +
                 std::to_string(-12.35 + 1.3 * x) + ", " + std::to_string(0.4 + 0.3 * ((x + z) % 3)) + ", " +
                 std::to_string(2 + 1.3 * z) + R"(], "rotation": [0, )" + std::to_string((x * 7 + z * 13) % 90) +
                 R"(, 0], "components": [ { "type": "Mesh", "size": [0.8, 0.8, 0.8], "material": "materials/Floor" } ] })";
    s += R"(, { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Bar", "components": [
            { "type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 120] },
            { "type": "Image", "colour": [0, 0, 0, 0.5], "touchTarget": false } ],
          "children": [
            { "name": "Text", "components": [ { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0.7, 1], "size": [-40, 0] },
                { "type": "Label", "text": "Find the key and lock the teacher out of her own kitchen", "fontSize": 40,
                  "colour": [1, 1, 1, 1], "alignment": "MiddleLeft" } ] },
            { "name": "Timer", "components": [ { "type": "UIRect", "anchorMin": [0.7, 0], "anchorMax": [1, 1], "size": [0, 0] },
                { "type": "Label", "text": "01:45", "fontSize": 64, "colour": [1, 0.9, 0.4, 1] } ] } ] })";
    if (effects)
        s += R"(,
      { "name": "Walker", "position": [-1.5, 0, 1], "rotation": [0, 160, 0], "components": [
          { "type": "AnimationController", "controller": "anim/showcase/Walking" }, { "type": "Figure" } ] },
      { "name": "Dancer", "position": [1.5, 0, 1], "rotation": [0, 200, 0], "components": [
          { "type": "AnimationController", "controller": "anim/showcase/Salsa" }, { "type": "Figure" } ] },
      { "name": "Fire", "position": [-2.3, 0, 2.65], "components": [ { "type": "Particles", "preset": "Fire" } ] },
      { "name": "Steam", "position": [2.9, 0, 2.65], "components": [ { "type": "Particles", "preset": "WhiteSmoke" } ] })";
    for (int i = 0; i < 4; ++i)
        s += R"(, { "name": "Button)" + std::to_string(i) + R"(", "components": [
            { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "size": [160, 160], "offset": [)" +
             std::to_string(-120 - 190 * i) + R"(, 140] }, { "type": "Image", "colour": [1, 1, 1, 0.85] },
            { "type": "Button" } ], "children": [ { "name": "Label", "components": [ { "type": "UIRect", "size": [160, 60] },
              { "type": "Label", "text": "Use", "fontSize": 40 } ] } ] })";
    s += R"(, { "name": "Stick", "components": [
            { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [300, 300], "offset": [230, 230] },
            { "type": "Image", "sprite": "builtin/Disc", "colour": [1, 1, 1, 0.4] }, { "type": "MoveStick" } ] } ] } ] })";
    return s;
}

struct Percentiles {
    double median = 0, p95 = 0;  // ms
};
Percentiles percentiles(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.95)};
}

// The window, its renderer and the two bench scenes, made once.
struct Stage {
    std::unique_ptr<Window> window;
    WindowRenderer renderer;
    std::unique_ptr<Content> content;
    std::unique_ptr<World> boxes, house;
    std::unique_ptr<World> laptop, explosion;  // made at first use: each plays a while first
    std::string error;

    static Stage& get() {
        static Stage s;
        return s;
    }
    Stage() {
        window = Window::open({}, error);
        if (!window) return;
        window->setVsync(false);
        FontBake fonts(findDefaultFont());
        if (!renderer.init(fonts, error)) {
            window.reset();
            return;
        }
        std::vector<std::string> errors;
        content = Content::open(PH_CONTENT_DIR, errors);
        content->addScene("Bench", benchScene(false));
        content->addScene("House", benchScene(true));
        boxes = load("Bench");
        house = boxes ? load("House") : nullptr;
        if (!house) window.reset();
    }
    std::unique_ptr<World> load(const char* scene) {
        auto world = std::make_unique<World>();
        world->setLogToStderr(false);
        world->setScreen(window->drawableSize());
        installServices(*world);
        world->setSceneSource(content.get());
        std::vector<std::string> errors;
        if (world->loadSceneNow(content->sceneIndex(scene), errors)) return world;
        error = errors.empty() ? std::string("the scene ") + scene + " does not load" : errors.front();
        return nullptr;
    }
};

// The window's shadows setting, as `--no-shadows` sets it.
void setShadows(World& world, bool on) {
    std::vector<std::string> errors;
    world.settings().apply(std::string_view(on ? R"({"window.shadows": true})" : R"({"window.shadows": false})"),
                           "bench", errors);
}

// Runs `frame` `n` times, each finished and swapped; the ms of each.
template <class F>
std::vector<double> timeFrames(Stage& s, int n, F&& frame) {
    std::vector<double> ms;
    ms.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        frame();
        s.window->finish();
        s.window->swap();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return ms;
}

// `world` as the game draws it, then its boxes as the batch, each for a run of frames.
// PH_BENCH_SHOT=FILE.png writes a picture of it, the house's as FILE-house.png.
void againstTheBatch(benchmark::State& state, World& world, const std::string& shotSuffix) {
    Stage& s = Stage::get();
    const int n = framesPerRun();
    const Screen screen = s.window->drawableSize();
    // The batch draws what the scene's camera sees: the same matrices, one colour.
    std::vector<Mat4> models;
    std::vector<Camera*> cameras;
    std::vector<View> views;
    for (Mesh* m : world.service<RenderList>()->meshes()) {
        const Object& o = m->object();
        models.push_back(Mat4::trs(o.position(), o.rotation(), o.lossyScale()) * Mat4::scale(m->size));
    }
    collectViews(world, screen, views, cameras);
    Percentiles lit, unshaded, batch;
    int drawCalls = 0;
    int64_t shadowDraws = 0, shadowTexels = 0;
    auto litFrame = [&] {
        world.step(1.0 / 60);
        s.renderer.drawFrame(world, screen, 1.0f / 60);
    };
    for (auto _ : state) {
        // In rounds of kRound frames of each, one after the other, so that a host whose
        // load comes and goes weighs on all three alike.
        constexpr int kRound = 20;
        std::vector<double> litMs, batchMs, unshadedMs;
        for (int done = 0; done < n; done += kRound) {
            const int k = std::min(kRound, n - done);
            const int64_t before = s.renderer.scene().shadowMapDraws(), texels = s.renderer.scene().shadowTexelsDrawn();
            for (double ms : timeFrames(s, k, litFrame)) litMs.push_back(ms);
            shadowDraws += s.renderer.scene().shadowMapDraws() - before;
            shadowTexels += s.renderer.scene().shadowTexelsDrawn() - texels;
            drawCalls = s.renderer.lastDrawCalls();  // of a lit frame, before the batch's run
            for (double ms : timeFrames(s, k, [&] {
                     s.renderer.scene().drawUnlitBoxes(models, {0.8f, 0.7f, 0.6f, 1}, views[0]);
                 }))
                batchMs.push_back(ms);
            setShadows(world, false);
            for (double ms : timeFrames(s, k, litFrame)) unshadedMs.push_back(ms);
            setShadows(world, true);
        }
        lit = percentiles(litMs);
        batch = percentiles(batchMs);
        unshaded = percentiles(unshadedMs);
    }
    state.counters["boxes"] = double(models.size());
    state.counters["objects"] = double(world.objectCount());
    state.counters["lit_median_ms"] = lit.median;
    state.counters["lit_p95_ms"] = lit.p95;
    state.counters["batch_median_ms"] = batch.median;
    state.counters["batch_p95_ms"] = batch.p95;
    state.counters["ratio"] = batch.median > 0 ? lit.median / batch.median : 0;
    state.counters["no_shadows_median_ms"] = unshaded.median;
    state.counters["no_shadows_ratio"] = batch.median > 0 ? unshaded.median / batch.median : 0;
    state.counters["shadow_maps_per_frame"] = double(shadowDraws) / double(n);
    state.counters["shadow_texels_per_frame"] = double(shadowTexels) / double(n);
    state.counters["draw_calls"] = drawCalls;
    state.counters["particles"] = s.renderer.particles().particles();
    state.SetLabel(s.window->glDescription());
    if (const char* shot = std::getenv("PH_BENCH_SHOT")) {
        s.renderer.drawFrame(world, screen, 1.0f / 60);
        std::string error;
        std::string file = shot;
        const size_t dot = file.rfind(".png");
        file.insert(dot == std::string::npos ? file.size() : dot, shotSuffix);
        writePng(readDrawable(screen), file, error);
    }
}

void BM_LitBoxesAgainstTheBatch(benchmark::State& state) {
    Stage& s = Stage::get();
    if (!s.window) {
        state.SkipWithError(("no window to draw in: " + s.error).c_str());
        return;
    }
    againstTheBatch(state, *s.boxes, "");
}
BENCHMARK(BM_LitBoxesAgainstTheBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HouseWithFiguresAndEffectsAgainstTheBatch(benchmark::State& state) {
    Stage& s = Stage::get();
    if (!s.window) {
        state.SkipWithError(("no window to draw in: " + s.error).c_str());
        return;
    }
    // A few seconds in, so the fire and the steam are at their full count.
    for (int i = 0; i < 180; ++i) s.house->step(1.0 / 60);
    againstTheBatch(state, *s.house, "-house");
}
BENCHMARK(BM_HouseWithFiguresAndEffectsAgainstTheBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

// The shipped "GamePlay" at `level` on the window's screen, `script` played on the fixed
// 1/60 s step with nothing drawn until `reached(world, runner)` holds (at most
// `maxFrames`); null, with the reason in the stage's error, when it does not load or
// never gets there.
template <class Reached>
std::unique_ptr<World> playedTo(Stage& s, int level, const std::string& script, Reached reached, int maxFrames) {
    auto world = ph::bench::loadedWorld(*s.content, "GamePlay", {{"Level", level}}, s.window->drawableSize());
    if (!world) {
        s.error = "GamePlay did not load";
        return nullptr;
    }
    Script parsed;
    std::vector<std::string> errors;
    if (!Script::parse(script, "level " + std::to_string(level), s.content.get(), 60, parsed, errors, world.get())) {
        s.error = errors.empty() ? "the script does not parse" : errors.front();
        return nullptr;
    }
    ScriptRunner runner(*world, parsed);
    world->setInputHandler([&] { runner.input(); });
    world->setEndOfFrameHandler([&] { runner.endOfFrame(); });
    int frames = 0;
    while (!reached(*world, runner) && runner.failure() == ScriptRunner::Failure::None && frames++ < maxFrames)
        world->step(1.0 / 60);
    world->setInputHandler(nullptr);
    world->setEndOfFrameHandler(nullptr);
    if (!reached(*world, runner)) {
        s.error = "level " + std::to_string(level) + " did not get there: " + runner.message();
        return nullptr;
    }
    return world;
}

bool activeAt(World& world, const char* path) {
    bool active = false;
    world.forEachObject([&](Object& o) {
        if (!o.matchesPath(path)) return false;
        active = o.activeInHierarchy();
        return true;
    });
    return active;
}

void BM_LevelOneAtTheLaptopAgainstTheBatch(benchmark::State& state) {
    Stage& s = Stage::get();
    if (!s.window) {
        state.SkipWithError(("no window to draw in: " + s.error).c_str());
        return;
    }
    // As a player comes to it: the fall, Play, the walk from the start, the look at it.
    if (!s.laptop)
        s.laptop = playedTo(s, 1, R"([{"frames": 60}, {"click": "Canvas/InstructionPanel/Play"},
            {"walk_to": "tag:laptop", "timeout": 60}, {"aim": "tag:laptop"}, {"frames": 2}])",
                            [](World&, const ScriptRunner& r) { return r.finished(); }, 60 * 90);
    if (!s.laptop) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    againstTheBatch(state, *s.laptop, "-laptop");
}

void BM_LevelTwelveExplosionAgainstTheBatch(benchmark::State& state) {
    Stage& s = Stage::get();
    if (!s.window) {
        state.SkipWithError(("no window to draw in: " + s.error).c_str());
        return;
    }
    // The level's own plan, played until the bomb goes off under the teacher, then half a
    // second on: the blast's particles at their fullest, seen from the cut-scene's camera.
    if (!s.explosion) {
        std::string plan;
        if (FILE* f = std::fopen(PH_CONTENT_DIR "/autoplay/level12.json", "rb")) {
            char buf[4096];
            for (size_t k; (k = std::fread(buf, 1, sizeof buf, f)) > 0;) plan.append(buf, k);
            std::fclose(f);
        }
        s.explosion = playedTo(s, 12, plan,
                               [](World& w, const ScriptRunner&) {
                                   return activeAt(w, "Levels/Level12/Level13Scene/Explosion");
                               },
                               60 * 150);
        if (s.explosion)
            for (int i = 0; i < 30; ++i) s.explosion->step(1.0 / 60);
    }
    if (!s.explosion) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    againstTheBatch(state, *s.explosion, "-explosion");
}
BENCHMARK(BM_LevelOneAtTheLaptopAgainstTheBatch)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelTwelveExplosionAgainstTheBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

// ms from starting `args` as a process until it ended; -1 when it failed.
double launchMs(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_LaunchToFirstFrameAgainstABareWindow(benchmark::State& state) {
    const char* n = std::getenv("PH_BENCH_LAUNCHES");
    const int runs = n && std::atoi(n) > 0 ? std::atoi(n) : 5;
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        state.SkipWithError("cannot find this program to start it again");
        return;
    }
    std::vector<double> game, bare;
    for (auto _ : state)
        for (int i = 0; i < runs; ++i) {
            const double g = launchMs({PH_PRANKHOUSE, "--memory-store", "--store", "PP=1", "--frames", "1"});
            const double b = launchMs({self, "--bare-window"});
            if (g < 0 || b < 0) {
                state.SkipWithError("a launch failed (no display?)");
                return;
            }
            game.push_back(g);
            bare.push_back(b);
        }
    const double gm = percentiles(game).median, bm = percentiles(bare).median;
    state.counters["game_ms"] = gm;
    state.counters["bare_window_ms"] = bm;
    state.counters["ratio"] = bm > 0 ? gm / bm : 0;
}
BENCHMARK(BM_LaunchToFirstFrameAgainstABareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// With --bare-window: the window and its context alone, one swap, then out (the launch
// benchmark's baseline). Otherwise the benchmarks.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) {
        std::string error;
        std::unique_ptr<Window> w = Window::open({}, error);
        if (!w) return 1;
        w->swap();
        w->finish();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
