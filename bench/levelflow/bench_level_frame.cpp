// What the game's spine costs a frame in the shipped scenes: the menu (its music, its
// dancing teacher, the canvas), a prank level's frame (the time bar counting, the
// instruction typing, the player on its ground), the escape mode's menu (its ads
// loaded, none asked for) and the escape level's frame (its clock, its look-at), with
// the heap allocations each frame makes, all of them counted here.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/loaded_world.h"
#include "platform/content/content.h"
#include "platform/core/service.h"
#include "platform/core/world.h"
#include "platform/store/store.h"

namespace {
std::atomic<int64_t> gAllocations{0};
}

// Every allocation of the program passes here while the bench runs (not under
// AddressSanitizer, which keeps the allocator to itself: the counter then reads 0).
#if !defined(__SANITIZE_ADDRESS__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace ph;

namespace {

constexpr double kStep = 1.0 / 60;  // s, the headless frame

ph::Content& content() {
    static std::unique_ptr<Content> c = [] {
        std::vector<std::string> errors;
        return Content::open(PH_CONTENT_DIR, errors);
    }();
    return *c;
}

// A world on the shipped content with every service, `scene` loaded and run `warm`
// frames; null when it did not load.
std::unique_ptr<World> started(const char* scene, std::vector<std::pair<const char*, int>> keys, int warm) {
    auto world = ph::bench::loadedWorld(content(), scene, keys);
    if (world)
        for (int i = 0; i < warm; ++i) world->step(kStep);
    return world;
}

void runFrames(benchmark::State& state, World& world) {
    int64_t frames = 0;
    const int64_t before = gAllocations.load();
    for (auto _ : state) {
        world.step(kStep);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);
}

}  // namespace

// The menu after its first second: the music playing, the teacher walking to her dance.
static void BM_MenuFrame(benchmark::State& state) {
    auto world = started("GUI", {{"PP", 1}}, 60);
    if (!world) return state.SkipWithError("GUI did not load");
    runFrames(state, *world);
}
BENCHMARK(BM_MenuFrame);

// Level 7's briefing: the instruction typing one character a frame and the bar
// counting (restarted whenever the typing is done, so every measured frame types).
static void BM_LevelFrameTyping(benchmark::State& state) {
    auto world = started("GamePlay", {{"Level", 7}}, 1);
    if (!world) return state.SkipWithError("GamePlay did not load");
    auto* bar = world->componentsOfClass("Dialough")[0];
    ph::OpArg message;
    message.kind = ph::ParamKind::String;
    message.s = "Ring the Miss Quillon door bell and run as fast as you could.";
    int64_t frames = 0, restarts = 0;  // allocations of the restarts themselves: not the frames'
    const int64_t before = gAllocations.load();
    for (auto _ : state) {
        if (++frames % 60 == 0) {
            state.PauseTiming();
            const int64_t at = gAllocations.load();
            bar->classInfo().op("ShowDlgBar")->call(bar, &message);
            restarts += gAllocations.load() - at;
            state.ResumeTiming();
        }
        world->step(kStep);
    }
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before - restarts) / double(frames);
}
BENCHMARK(BM_LevelFrameTyping);

// A level being played: Play pressed, the typing over, the bar counting down, the
// player standing on the ground.
static void BM_LevelFramePlaying(benchmark::State& state) {
    auto world = started("GamePlay", {{"Level", 0}}, 1);
    if (!world) return state.SkipWithError("GamePlay did not load");
    auto* controller = world->componentsOfClass("GamePlayUI")[0];
    controller->classInfo().op("OnPlay")->call(controller, nullptr);
    for (int i = 0; i < 300; ++i) world->step(kStep);
    runFrames(state, *world);
}
BENCHMARK(BM_LevelFramePlaying);

// The escape menu after its first second: the ad service and the second ads service
// up, every ad loaded and none asked for; the music playing, the canvas. Against
// BM_MenuFrame.
static void BM_EscapeMenuFrame(benchmark::State& state) {
    auto world = started("MM", {}, 60);
    if (!world) return state.SkipWithError("MM did not load");
    runFrames(state, *world);
}
BENCHMARK(BM_EscapeMenuFrame);

// The escape level's frame being played: the clock counting down, the look-at ray cast
// every frame, the HUD up, the ads loaded and none asked for. Against
// BM_LevelFramePlaying.
static void BM_EscapeFramePlaying(benchmark::State& state) {
    auto world = started("GP", {}, 60);
    if (!world) return state.SkipWithError("GP did not load");
    runFrames(state, *world);
}
BENCHMARK(BM_EscapeFramePlaying);

BENCHMARK_MAIN();
