// What the game's spine costs a frame in the shipped scenes: the menu (its music, its
// dancing teacher, the canvas), a prank level's frame (the time bar counting, the
// instruction typing, the player on its ground), the escape mode's menu (its ads
// loaded, none asked for) and the escape level's frame (its clock, its look-at), with
// the heap allocations each frame makes, all of them counted here; and level 1's
// physics step against a plain Bullet world of the same static boxes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/loaded_world.h"
#include "bench/support/step_against.h"
#include "platform/content/content.h"
#include "platform/core/service.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_reference.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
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

// Level 1 after Play, five seconds on: the house and its furniture, the hammer drawer,
// the laptop on the lawn, the teacher walking the lawn, the bar counting, the look-at.
static std::unique_ptr<World> levelOnePlaying() {
    auto world = started("GamePlay", {{"Level", 1}}, 1);
    if (!world) return nullptr;
    auto* controller = world->componentsOfClass("GamePlayUI")[0];
    controller->classInfo().op("OnPlay")->call(controller, nullptr);
    for (int i = 0; i < 300; ++i) world->step(kStep);
    return world;
}

static void BM_LevelOneFramePlaying(benchmark::State& state) {
    auto world = levelOnePlaying();
    if (!world) return state.SkipWithError("GamePlay did not load");
    runFrames(state, *world);
}
BENCHMARK(BM_LevelOneFramePlaying)->Unit(benchmark::kMicrosecond);

// What stands still in a world: the boxes taking part, not triggers, on no mover (a
// rigid body or the player's controller on the object or an ancestor).
static std::vector<ReferenceBox> staticBoxes(const World& world) {
    std::vector<ReferenceBox> boxes;
    for (Component* c : world.componentsOfClass("BoxCollider")) {
        auto* box = static_cast<BoxCollider*>(c);
        if (box->physicsSlot < 0 || box->isTrigger) continue;
        bool moves = false;
        for (const Object* o = &box->object(); o && !moves; o = o->parent())
            moves = o->getComponent<RigidBody>() || o->getComponent<FirstPersonController>();
        if (moves) continue;
        const Object& o = box->object();
        const Vec3 scale = o.lossyScale();
        const Vec3 half{box->size.x * scale.x * 0.5f, box->size.y * scale.y * 0.5f, box->size.z * scale.z * 0.5f};
        const Vec3 centre = o.position() + o.rotation() * Vec3{box->center.x * scale.x, box->center.y * scale.y,
                                                               box->center.z * scale.z};
        boxes.push_back({centre, half, o.rotation()});
    }
    return boxes;
}

// Level 1's physics step (the player's controller on its ground, the walking teacher's
// kinematic body, the statics asleep) against plain Bullet stepping the same static
// boxes kept as the service keeps them, both in every round.
static void BM_LevelOneStepVsRaw(benchmark::State& state) {
    auto world = levelOnePlaying();
    if (!world) return state.SkipWithError("GamePlay did not load");
    Physics* physics = world->service<Physics>();
    const auto boxes = staticBoxes(*world);
    BulletReference raw(boxes, BulletReference::Setup::Asleep);
    for (int i = 0; i < 10; ++i) raw.step(float(kStep));
    state.counters["statics"] = double(boxes.size());
    state.counters["colliders"] = double(physics->colliderCount());
    ph::bench::stepsAgainst(state, *world, raw, float(kStep));
}
BENCHMARK(BM_LevelOneStepVsRaw)->Unit(benchmark::kMicrosecond);

// The same statics alone in the service, nothing moving, against the same plain world:
// what the step costs the house itself, without the player's and the teacher's motion.
static void BM_LevelOneStaticsStepVsRaw(benchmark::State& state) {
    std::vector<ReferenceBox> boxes;
    {
        auto level = levelOnePlaying();
        if (!level) return state.SkipWithError("GamePlay did not load");
        boxes = staticBoxes(*level);
    }
    World world;
    world.setLogToStderr(false);
    installServices(world);
    for (size_t i = 0; i < boxes.size(); ++i) {
        Object* o = world.createObject("Box" + std::to_string(i));
        o->setPosition(boxes[i].centre);
        o->setRotation(boxes[i].rotation);
        o->addComponent<BoxCollider>()->size = boxes[i].half * 2;
    }
    Physics* physics = world.service<Physics>();
    RayHit hit;
    physics->raycast(Vec3{0, 100, 0}, Vec3{0, -1, 0}, 1, hit);  // builds the Bullet objects
    if (physics->colliderCount() != boxes.size()) return state.SkipWithError("not every box took part");
    BulletReference raw(boxes, BulletReference::Setup::Asleep);
    for (int i = 0; i < 10; ++i) {
        physics->physics(world, float(kStep));
        raw.step(float(kStep));
    }
    state.counters["statics"] = double(boxes.size());
    ph::bench::stepsAgainst(state, world, raw, float(kStep));
}
BENCHMARK(BM_LevelOneStaticsStepVsRaw)->Unit(benchmark::kMicrosecond);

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
