// The escape's per-frame work on its test fixture (tests/escape/GP.json): the look-at
// ray with its HUD work against the same raw ray query, in the same rounds, and a whole
// frame of look-at, HUD and clock with the heap allocations it makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/allocations.h"
#include "bench/support/loaded_world.h"
#include "escape/player_handler.h"
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

using namespace ph;

namespace {

constexpr double kStep = 1.0 / 60;  // s, the headless frame

Content& content() {
    static std::unique_ptr<Content> c = [] {
        auto c = bench::contentWithFixture("GP", "tests/escape/GP.json");
        return c;
    }();
    return *c;
}

// The fixture loaded, the player turned to the axe (the take button offered, its hint
// shown) and run `warm` frames; null when it did not load.
std::unique_ptr<World> lookingAtTheAxe(int warm) {
    auto world = bench::loadedWorld(content(), "GP");
    Object* player = world ? world->find("Player") : nullptr;
    if (!player) return nullptr;
    player->setRotation(Quat::euler({0, 97, 0}));  // the axe stands at 97 degrees on the ring
    for (int i = 0; i < warm; ++i) world->step(kStep);
    return world;
}

double ns(std::chrono::steady_clock::duration d) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

}  // namespace

// PlayerHandler::RayCast (the ray, the offer, the remembered item, the hint) and the
// raw Physics::raycast of the same ray, one after the other in every round.
static void BM_LookAtAgainstRawRay(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto world = lookingAtTheAxe(5);
    if (!world) return state.SkipWithError("the escape fixture did not load");
    PlayerHandler* player = world->findComponent<PlayerHandler>();
    Physics* physics = world->service<Physics>();
    Object& camera = *player->playerCamera;
    double lookNs = 0, rawNs = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        player->RayCast();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        RayHit hit;
        hits += physics->raycast(camera.position(), camera.forward(), player->rayCastDistance, hit,
                                 player->detectionLayerMask);
        benchmark::DoNotOptimize(hit);
        const auto t2 = Clock::now();
        lookNs += ns(t1 - t0);
        rawNs += ns(t2 - t1);
    }
    const double n = double(state.iterations());
    state.counters["lookat_ns"] = lookNs / n;
    state.counters["raw_ns"] = rawNs / n;
    state.counters["ratio"] = rawNs > 0 ? lookNs / rawNs : 0;
    state.counters["hit"] = double(hits) / n;  // 1: every round met the axe
}
BENCHMARK(BM_LookAtAgainstRawRay);

// A whole frame of the fixture: the look-at on the axe, the HUD, the clock counting.
static void BM_EscapeFrame(benchmark::State& state) {
    auto world = lookingAtTheAxe(5);
    if (!world) return state.SkipWithError("the escape fixture did not load");
    int64_t frames = 0;
    const size_t before = bench::gAllocations;
    for (auto _ : state) {
        world->step(kStep);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::gAllocations - before) / double(frames);
}
BENCHMARK(BM_EscapeFrame);

BENCHMARK_MAIN();
