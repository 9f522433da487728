// The chasing teacher on its test fixture (tests/chase/GP.json): a second of patrol's
// vision rays against the same raw ray queries, in the same rounds, and a frame of a
// chase (per-frame step, chase steps, distance watch, ray fans) against a frame of the
// same world where a plain component sends the agent to the same target every 0.1 s,
// with the heap allocations the chase makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/allocations.h"
#include "bench/support/loaded_world.h"
#include "chase/enemy_controller.h"
#include "platform/anim/anim_assets.h"
#include "platform/content/asset_check.h"
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

using namespace ph;

// The yardstick: the agent sent to a target every 0.1 s, nothing else.
class PlainFollower : public Component {
public:
    Ref<NavAgent> agent;
    ObjectRef target;
    void start() override { startRoutine(follow()); }
    Routine follow() {
        for (;;) {
            co_await waitSeconds(0.1);
            if (agent && target) agent->setDestination(target->position());
        }
    }
};
PH_COMPONENT(PlainFollower, PH_FIELD(agent), PH_FIELD(target));

namespace {

constexpr double kStep = 1.0 / 60;  // s, the headless frame

Content& content() {
    static std::unique_ptr<Content> c = [] {
        auto c = bench::contentWithFixture("GP", "tests/chase/GP.json");
        std::vector<std::string> errors;
        // The fixture's own controllers, read and checked as shipped ones are at open.
        const AssetResolver resolve = [&c](std::string_view name, AssetKind, std::string&) { return c->findAsset(name); };
        for (const char* name : {"ChaserTest", "TeacherQuickRun"}) {
            c->addAsset(std::string("anim/") + name, kAnimationController,
                        std::string(PH_CONTENT_DIR "/../tests/chase/") + name + ".controller.json");
            assetFileCheckFor(kAnimationController)(*c->findAsset(std::string("anim/") + name), resolve, errors);
        }
        return c;
    }();
    return *c;
}

double ns(std::chrono::steady_clock::duration d) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

// The quarry both worlds chase: swung between two spots on the ground floor, 6 m
// and more from the teacher, inside the give-up distance.
void swing(World& world, int64_t frame) {
    if (Object* q = world.find("Routes/B1")) q->setPosition(frame / 120 % 2 ? Vec3{8, 0, 8} : Vec3{-8, 0, 8});
}

}  // namespace

// A second of patrol's rays, 15 front and 2 back, through EnemyController::RayCast
// (the query, the tag reactions, the debug ray), and the same 17 raw queries.
static void BM_PatrolRaysAgainstRaw(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto world = bench::loadedWorld(content(), "GP");
    if (!world) return state.SkipWithError("the chase fixture did not load");
    for (int i = 0; i < 5; ++i) world->step(kStep);
    EnemyController& t = *world->findComponent<EnemyController>();
    Physics& physics = *world->service<Physics>();
    const ObjectRef* starts[17];
    for (int i = 0; i < 15; ++i)
        starts[i] = i % 3 == 0 ? &t.rayCastPosition_Middle : i % 3 == 1 ? &t.rayCastPosition_Right : &t.rayCastPosition_Left;
    starts[15] = &t.rayCastPosition_Back_Middle;
    starts[16] = &t.rayCastPosition_Back_Right;
    double teacherNs = 0, rawNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const ObjectRef* s : starts) t.RayCast(*s, t.raycastHit_Middle);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (const ObjectRef* s : starts) {
            RayHit hit;
            benchmark::DoNotOptimize(physics.raycast((*s)->position(), (*s)->forward(), t.rayCastDistance, hit, t.detectionLayer));
        }
        const auto t2 = Clock::now();
        teacherNs += ns(t1 - t0);
        rawNs += ns(t2 - t1);
    }
    const double n = double(state.iterations());
    state.counters["teacher_ns"] = teacherNs / n;
    state.counters["raw_ns"] = rawNs / n;
    state.counters["ratio"] = rawNs > 0 ? teacherNs / rawNs : 0;
}
BENCHMARK(BM_PatrolRaysAgainstRaw);

// Frames of the fixture with the teacher chasing the quarry, and frames of the same
// fixture with the teacher switched off and the plain follower on its agent instead,
// one frame of each per round.
static void BM_ChaseFrameAgainstPlainAgent(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto chase = bench::loadedWorld(content(), "GP");
    auto plain = bench::loadedWorld(content(), "GP");
    if (!chase || !plain) return state.SkipWithError("the chase fixture did not load");
    // The chase: no catch (attack distance 0) and no give-up (the quarry stays in reach).
    EnemyController& t = *chase->findComponent<EnemyController>();
    t.attackDistance = 0;
    chase->step(kStep);
    t.GoToPlayerCustom(chase->find("Routes/B1"), false);
    // The yardstick: the teacher never starts; the follower takes its agent.
    Object& body = *plain->find("Teacher");
    body.getComponent<EnemyController>()->setEnabled(false);
    auto* follower = body.addComponent<PlainFollower>();
    follower->agent = body.getComponent<NavAgent>();
    follower->target = plain->find("Routes/B1");
    for (int i = 0; i < 30; ++i) {
        chase->step(kStep);
        plain->step(kStep);
    }
    double chaseNs = 0, plainNs = 0;
    int64_t frame = 0;
    size_t chaseAllocs = 0;
    for (auto _ : state) {
        swing(*chase, frame);
        swing(*plain, frame);
        ++frame;
        const size_t a0 = bench::gAllocations;
        const auto t0 = Clock::now();
        chase->step(kStep);
        const auto t1 = Clock::now();
        chaseAllocs += bench::gAllocations - a0;
        plain->step(kStep);
        const auto t2 = Clock::now();
        chaseNs += ns(t1 - t0);
        plainNs += ns(t2 - t1);
    }
    const double n = double(state.iterations());
    state.counters["chase_ns"] = chaseNs / n;
    state.counters["plain_ns"] = plainNs / n;
    state.counters["ratio"] = plainNs > 0 ? chaseNs / plainNs : 0;
    state.counters["allocs_per_frame"] = double(chaseAllocs) / n;
    state.counters["chasing"] = t.isPlayerDetected ? 1 : 0;  // 1: still chasing at the end
}
BENCHMARK(BM_ChaseFrameAgainstPlainAgent);

BENCHMARK_MAIN();
