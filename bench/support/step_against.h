#pragma once
// The physics service's step of a world against a plain Bullet world's step, both in
// every round of a benchmark: `ours_us`, `raw_us`, `ratio`.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/world.h"
#include "platform/physics/bullet_reference.h"
#include "platform/physics/physics.h"

namespace ph::bench {

inline void stepsAgainst(benchmark::State& state, World& world, BulletReference& raw, float dt) {
    Physics* physics = world.service<Physics>();
    using Clock = std::chrono::steady_clock;
    double oursNs = 0, rawNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        physics->physics(world, dt);
        const auto t1 = Clock::now();
        raw.step(dt);
        const auto t2 = Clock::now();
        oursNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        rawNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
    }
    const double n = double(state.iterations());
    state.counters["ours_us"] = oursNs / n / 1000;
    state.counters["raw_us"] = rawNs / n / 1000;
    state.counters["ratio"] = rawNs > 0 ? oursNs / rawNs : 0;
}

}  // namespace ph::bench
