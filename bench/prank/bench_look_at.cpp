// The player's look-at for one frame against the ray it casts, in a 400-box room whose
// boxes carry every tag the look-at knows (and untagged ones): the ray on "door11" (the
// last row), on an untagged wall, on nothing. Both are timed in every round, so the
// ratio compares like with like; the look-at must make no allocation. docs/benchmarks.md
// has the figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support/allocations.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "prank/crosshair_gui.h"

namespace {

using namespace ph;
using Clock = std::chrono::steady_clock;

constexpr int kLooks = 64;  // look-at frames, then as many rays, per round

// Every tag the look-at has a row for; the 49th box of each run of 49 is untagged.
const char* const kTags[] = {
    "key", "maindoor", "door", "tercdoor", "bathroomdoor", "scredriver", "lighter", "bathroomblind", "hammerdraw",
    "hammer", "laptop", "mousetrap", "mousetrapontable", "newspaper", "drawer", "mobile", "book", "scissor",
    "cupboarddoor", "dress", "bell", "pizza", "stick", "breaktv", "needle", "sofapinpoint", "bathroomblindlevel12",
    "gas", "bomb", "kitchenplantpoint", "upperkitchenpan", "panpoint", "roomsaw", "chaircuttingpoint", "cash",
    "door1", "door2", "door3", "door4", "door5", "door6", "door7", "door8", "door9", "door10", "door11", nullptr};
constexpr int kTagCount = int(std::size(kTags));

// 20 x 20 boxes of 0.4 m at eye height, 1 m apart; the player's camera in front of box `target`.
struct Room {
    World world;
    Physics* physics = nullptr;
    CrosshairGUI* look = nullptr;
    Camera* camera = nullptr;
    Object* player = nullptr;

    Room() {
        world.setLogToStderr(false);
        installServices(world);
        physics = world.service<Physics>();
        for (int i = 0; i < 400; ++i) {
            Object* o = world.createObject("Box" + std::to_string(i));
            o->setPosition({float(i % 20), 1.6f, float(i / 20)});
            o->addComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
            if (const char* tag = kTags[i % kTagCount]) o->setTag(tag);
        }
        player = world.createObject("Player");
        player->setTag("Player");
        player->addComponent<AudioSource>();
        look = player->addComponent<CrosshairGUI>();
        Object* eye = world.createObject("Camera", player);
        eye->setTag("MainCamera");
        camera = eye->addComponent<Camera>();
        RayHit h;
        physics->raycast(Vec3{0, 100, 0}, Vec3{0, -1, 0}, 1, h);  // builds the physics objects
    }
    // The camera 1 m before the box with that index, looking along +z at it; -1: above
    // the room, where nothing is within reach.
    void faceBox(int index) {
        if (index < 0) player->setPosition({10, 20, 10});
        else player->setPosition({float(index % 20), 1.6f, float(index / 20) - 1.0f});
        physics->physics(world, 0);  // the moved transforms reach the physics world
    }
};

int boxTagged(const char* tag) {
    for (int i = 0; i < 400; ++i)
        if (kTags[i % kTagCount] && std::string(kTags[i % kTagCount]) == tag) return i;
    return -1;
}

void BM_LookAtVsRay(benchmark::State& state) {
    Room room;
    const int target = state.range(0) == 0 ? boxTagged("door11") : state.range(0) == 1 ? kTagCount - 1 : -1;
    room.faceBox(target);
    const Ray ray = Physics::centreRay(*room.camera);
    RayHit hit;
    const bool hits = room.physics->raycast(ray, room.look->RayLength, hit);
    if (hits != (target >= 0)) return state.SkipWithError("the ray does not meet what the case says");
    room.look->update();
    if (state.range(0) == 0 && !room.look->Door11) return state.SkipWithError("the look-at did not take door11");
    double lookNs = 0, rayNs = 0;
    size_t allocations = 0;
    float sink = 0;
    for (auto _ : state) {
        const size_t before = bench::gAllocations;
        const auto t0 = Clock::now();
        for (int i = 0; i < kLooks; ++i) room.look->update();
        const auto t1 = Clock::now();
        allocations += bench::gAllocations - before;
        for (int i = 0; i < kLooks; ++i)
            if (room.physics->raycast(Physics::centreRay(*room.camera), room.look->RayLength, hit)) sink += hit.distance;
        const auto t2 = Clock::now();
        lookNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        rayNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
    }
    benchmark::DoNotOptimize(sink);
    const double n = double(state.iterations()) * kLooks;
    state.counters["look_ns"] = lookNs / n;
    state.counters["ray_ns"] = rayNs / n;
    state.counters["ratio"] = rayNs > 0 ? lookNs / rayNs : 0;
    state.counters["allocs_per_look"] = double(allocations) / n;
}
BENCHMARK(BM_LookAtVsRay)->ArgName("door11_wall_nothing")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
