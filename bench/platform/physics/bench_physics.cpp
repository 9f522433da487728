// The physics service against plain Bullet on the same 400-box two-floor house:
// closest-hit rays of 3 m and 20 m, and a step of the house with nothing moving.
// Each figure is measured beside its reference in the same run (the *VsRaw ones),
// so the ratio compares like with like; docs/benchmarks.md has the figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "bench/support/step_against.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_reference.h"
#include "platform/physics/physics.h"

namespace {

using namespace ph;
using Clock = std::chrono::steady_clock;

constexpr int kBoxes = 400;
constexpr int kRays = 256;  // a fixed set, cast in turn
constexpr float kStep = 1.0f / 60;

// Two floors of a 20 x 20 m house, 3 m high: slabs, outer walls, a grid of inner walls
// with door gaps (4 x 4 rooms), a staircase, the rest furniture resting on the floors.
// Walls touch slabs and each other, as in a real house.
std::vector<ReferenceBox> house() {
    std::vector<ReferenceBox> boxes;
    auto add = [&](Vec3 centre, Vec3 size, float yaw = 0) {
        boxes.push_back({centre, size * 0.5f, Quat::euler({0, yaw, 0})});
    };
    for (int floor = 0; floor < 2; ++floor) {
        const float y0 = 3.0f * float(floor);
        add({0, y0 - 0.1f, 0}, {20, 0.2f, 20});
        for (int side = -1; side <= 1; side += 2) {
            add({10.0f * float(side), y0 + 1.5f, 0}, {0.2f, 3, 20});
            add({0, y0 + 1.5f, 10.0f * float(side)}, {20, 3, 0.2f});
        }
        // Inner walls on the lines x, z = -5, 0, 5: four segments each, a 1.6 m gap in each.
        for (int line = -1; line <= 1; ++line)
            for (int seg = 0; seg < 4; ++seg) {
                const float from = -10 + 5.0f * float(seg), len = 3.4f;
                add({5.0f * float(line), y0 + 1.5f, from + len / 2}, {0.2f, 3, len});
                add({from + len / 2, y0 + 1.5f, 5.0f * float(line)}, {len, 3, 0.2f});
            }
    }
    for (int i = 0; i < 10; ++i) add({8.5f, 0.15f * float(i + 1), -9 + 0.3f * float(i)}, {1, 0.3f * float(i + 1), 0.3f});
    // Furniture: low boxes standing on the floors, away from the walls.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> where(-9.0f, 9.0f), size(0.4f, 1.4f), turn(0, 90);
    while (int(boxes.size()) < kBoxes) {
        const float y0 = boxes.size() % 2 ? 0.0f : 3.0f;
        const Vec3 s{size(rng), size(rng) * 0.8f, size(rng)};
        add({where(rng), y0 + s.y / 2, where(rng)}, s, turn(rng));
    }
    return boxes;
}

bool insideAny(const std::vector<ReferenceBox>& boxes, Vec3 p) {
    for (const ReferenceBox& b : boxes) {
        const Vec3 l = b.rotation.inverse() * (p - b.centre);
        if (std::fabs(l.x) <= b.half.x && std::fabs(l.y) <= b.half.y && std::fabs(l.z) <= b.half.z) return true;
    }
    return false;
}

struct RaySet {
    std::vector<Vec3> origins, directions;
};

// Eye-height rays on both floors, mostly level, none starting inside a box.
RaySet rays(const std::vector<ReferenceBox>& boxes) {
    RaySet r;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> where(-9.5f, 9.5f), angle(0, 6.2831853f), tilt(-0.3f, 0.3f);
    while (int(r.origins.size()) < kRays) {
        const Vec3 o{where(rng), (r.origins.size() % 2 ? 0.0f : 3.0f) + 1.6f, where(rng)};
        if (insideAny(boxes, o)) continue;
        const float a = angle(rng);
        r.origins.push_back(o);
        r.directions.push_back(normalized(Vec3{std::sin(a), tilt(rng), std::cos(a)}));
    }
    return r;
}

// The house through the service: one object with a BoxCollider per box.
struct OurHouse {
    World world;
    Physics* physics = nullptr;
    explicit OurHouse(const std::vector<ReferenceBox>& boxes, benchmark::State& state) {
        world.setLogToStderr(false);
        installServices(world);
        physics = world.service<Physics>();
        for (size_t i = 0; i < boxes.size(); ++i) {
            Object* o = world.createObject("Box" + std::to_string(i));
            o->setPosition(boxes[i].centre);
            o->setRotation(boxes[i].rotation);
            o->addComponent<BoxCollider>()->size = boxes[i].half * 2;
        }
        RayHit h;
        physics->raycast(Vec3{0, 100, 0}, Vec3{0, -1, 0}, 1, h);  // builds the Bullet objects
        if (physics->colliderCount() != boxes.size()) state.SkipWithError("not every box took part");
    }
};

// Ours and the reference must find the same before their speed is compared. Bullet's
// boxes have edges rounded by their 4 cm margin and ours tests the boxes as their
// colliders say, sharp: a ray that meets a box within the margin of an edge may hit a
// little nearer, or hit where Bullet's passes by. Every other ray agrees to 1 mm.
void checkSameHits(OurHouse& ours, BulletReference& raw, const RaySet& set, float length, benchmark::State& state) {
    int hits = 0, same = 0;
    for (int i = 0; i < kRays; ++i) {
        RayHit h;
        const float mine = ours.physics->raycast(set.origins[size_t(i)], set.directions[size_t(i)], length, h) ? h.distance : -1;
        const float theirs = raw.rayClosest(set.origins[size_t(i)], set.directions[size_t(i)], length);
        hits += mine >= 0;
        if (std::fabs(mine - theirs) <= 1e-3f) ++same;
        else if (theirs >= 0 && (mine < 0 || mine > theirs)) {
            state.SkipWithError("plain Bullet hit something the service did not, or nearer");
            return;
        }
    }
    state.counters["hit_share"] = double(hits) / kRays;
    state.counters["same_share"] = double(same) / kRays;
    if (same < kRays * 95 / 100) state.SkipWithError("the service and plain Bullet disagree on too many rays");
}

void BM_RayVsRaw(benchmark::State& state) {
    const float length = float(state.range(0));
    const auto boxes = house();
    const RaySet set = rays(boxes);
    OurHouse ours(boxes, state);
    BulletReference raw(boxes, BulletReference::Setup::Asleep);
    // As in play: the house has been stepped, so both broadphases have settled.
    for (int i = 0; i < 10; ++i) {
        ours.physics->physics(ours.world, kStep);
        raw.step(kStep);
    }
    checkSameHits(ours, raw, set, length, state);
    double oursNs = 0, rawNs = 0, exactNs = 0;
    RayHit h;
    float sink = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRays; ++i)
            if (ours.physics->raycast(set.origins[size_t(i)], set.directions[size_t(i)], length, h)) sink += h.distance;
        const auto t1 = Clock::now();
        for (int i = 0; i < kRays; ++i) sink += raw.rayClosest(set.origins[size_t(i)], set.directions[size_t(i)], length, false);
        const auto t2 = Clock::now();
        for (int i = 0; i < kRays; ++i) sink += raw.rayClosest(set.origins[size_t(i)], set.directions[size_t(i)], length, true);
        const auto t3 = Clock::now();
        oursNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        rawNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
        exactNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t3 - t2).count());
    }
    benchmark::DoNotOptimize(sink);
    const double n = double(state.iterations()) * kRays;
    state.counters["ours_ns"] = oursNs / n;
    state.counters["raw_ns"] = rawNs / n;  // Bullet's closest-hit ray as it comes
    state.counters["raw_exact_ns"] = exactNs / n;  // with the GJK cast
    state.counters["ratio"] = rawNs > 0 ? oursNs / rawNs : 0;
    state.counters["ratio_exact"] = exactNs > 0 ? oursNs / exactNs : 0;
}
BENCHMARK(BM_RayVsRaw)->Arg(3)->Arg(20)->Unit(benchmark::kMicrosecond);

// The house with nothing moving: the service's physics step against Bullet's step of
// the same sleeping world.
void BM_StepVsRaw(benchmark::State& state) {
    const auto boxes = house();
    OurHouse ours(boxes, state);
    BulletReference raw(boxes, BulletReference::Setup::Asleep);
    for (int i = 0; i < 10; ++i) {
        ours.physics->physics(ours.world, kStep);
        raw.step(kStep);
    }
    ph::bench::stepsAgainst(state, ours.world, raw, kStep);
}
BENCHMARK(BM_StepVsRaw)->Unit(benchmark::kMicrosecond);

// Why statics sleep apart: the same house with Bullet's defaults for static objects
// (awake, every bound refreshed each step), and with every box free to pair with every
// other, so touching walls go through the narrow phase each step.
void BM_RawStepOtherSetups(benchmark::State& state) {
    BulletReference raw(house(), BulletReference::Setup(state.range(0)));
    for (int i = 0; i < 10; ++i) raw.step(kStep);
    for (auto _ : state) raw.step(kStep);
}
BENCHMARK(BM_RawStepOtherSetups)->Arg(int(BulletReference::Setup::Defaults))->Arg(int(BulletReference::Setup::Paired))
    ->Unit(benchmark::kMicrosecond);

// The game's debug-ray call while no view is on.
void BM_DebugRayOff(benchmark::State& state) {
    World world;
    world.setLogToStderr(false);
    installServices(world);
    for (auto _ : state) {
        drawRay(world, {0, 1, 0}, {0, 0, 3}, {1, 0, 0, 1});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DebugRayOff);

}  // namespace

BENCHMARK_MAIN();
