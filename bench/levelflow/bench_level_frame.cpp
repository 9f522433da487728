// What the game's spine costs a frame in the shipped scenes: the menu (its music, its
// dancing teacher, the canvas), a prank level's frame (the time bar counting, the
// instruction typing, the player on its ground), the escape mode's menu (its ads
// loaded, none asked for) and the escape level's frame (its clock, its look-at), with
// the heap allocations each frame makes, all of them counted here; level 1's physics
// step against a plain Bullet world of the same static boxes, alone and with the same
// two movers; and the heavier frames of the later levels (level 10's hail, level 12's
// explosion) beside level 1's.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/loaded_world.h"
#include "bench/support/step_against.h"
#include "platform/content/content.h"
#include "platform/core/effects.h"
#include "platform/core/particles.h"
#include "platform/core/service.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_reference.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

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

// A world kept in the state a benchmark measures, made again once it has left it: a
// played level is measured for a while short of its time limit, an explosion while its
// particles live.
class Kept {
public:
    using Make = std::function<std::unique_ptr<World>()>;
    using Holds = std::function<bool(World&)>;
    Kept(Make make, Holds holds) : make_(std::move(make)), holds_(std::move(holds)) {}

    bool holds() { return world_ && holds_(*world_); }
    World* world() { return world_.get(); }
    // A fresh world; null when it does not load or is not in the state.
    World* renew() {
        world_.reset();
        world_ = make_();
        ++made;
        return holds() ? world_.get() : nullptr;
    }
    World* next() { return holds() ? world_.get() : renew(); }
    int64_t made = 0;

private:
    Make make_;
    Holds holds_;
    std::unique_ptr<World> world_;
};

// s of game time a played level is measured for: short of the time limit of every level
// measured (the shortest, level 0's and level 10's, is 180 s). A level's ending reaches
// the level controller through its singleton, the last one woken, so with two worlds
// alive an ending in one would end the other; and a frozen frame costs next to nothing.
constexpr double kPlayedFor = 150;

bool running(World& world) { return world.time().scale > 0 && world.time().game < kPlayedFor; }

// runFrames for a kept world: each new world is made outside the timing, and its
// allocations are not the frames'.
void runFrames(benchmark::State& state, Kept& kept) {
    if (!kept.next()) return state.SkipWithError("the world did not load or reach the state measured");
    int64_t frames = 0, renewing = 0;
    const int64_t before = gAllocations.load();
    for (auto _ : state) {
        if (!kept.holds()) {
            state.PauseTiming();
            const int64_t at = gAllocations.load();
            World* fresh = kept.renew();
            renewing += gAllocations.load() - at;
            state.ResumeTiming();
            if (!fresh) return state.SkipWithError("the world did not load or reach the state measured");
        }
        kept.world()->step(kStep);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before - renewing) / double(frames);
    state.counters["worlds_made"] = double(kept.made);
}

// A prank level after Play as a player presses it (the instruction panel away, the
// play screen with its time bar and controls up, the level root on, the look-at on),
// five seconds on; null when it did not load.
std::unique_ptr<World> levelPlaying(int level) {
    auto world = started("GamePlay", {{"Level", level}}, 1);
    if (!world) return nullptr;
    Object* play = world->find("Canvas/InstructionPanel/Play");
    Button* button = play ? play->getComponent<Button>() : nullptr;
    if (!button || !button->press()) return nullptr;
    for (int i = 0; i < 300; ++i) world->step(kStep);
    return world;
}

// Level 1 after Play, five seconds on: the house and its furniture, the hammer drawer,
// the laptop on the lawn, the teacher walking the lawn, the bar counting, the look-at.
std::unique_ptr<World> levelOnePlaying() { return levelPlaying(1); }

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
    Kept level0([] { return levelPlaying(0); }, running);
    runFrames(state, level0);
}
BENCHMARK(BM_LevelFramePlaying);

static void BM_LevelOneFramePlaying(benchmark::State& state) {
    Kept level1(levelOnePlaying, running);
    runFrames(state, level1);
}
BENCHMARK(BM_LevelOneFramePlaying)->Unit(benchmark::kMicrosecond);

// The boxes taking part in a world on no mover (a rigid body or the player's
// controller on the object or an ancestor): the solids that stand still, or the
// triggers.
static std::vector<ReferenceBox> unmovedBoxes(const World& world, bool triggers) {
    std::vector<ReferenceBox> boxes;
    for (Component* c : world.componentsOfClass("BoxCollider")) {
        auto* box = static_cast<BoxCollider*>(c);
        if (box->physicsSlot < 0 || box->isTrigger != triggers) continue;
        bool moves = false;
        for (const Object* o = &box->object(); o && !moves; o = o->parent())
            moves = o->getComponent<RigidBody>() || o->getComponent<FirstPersonController>();
        if (moves) continue;
        const Object& o = box->object();
        const Vec3 scale = o.lossyScale();
        const Vec3 centre = o.position() + o.rotation() * (box->center * scale);
        boxes.push_back({centre, box->size * scale * 0.5f, o.rotation(), triggers});
    }
    return boxes;
}

static std::vector<ReferenceBox> staticBoxes(const World& world) { return unmovedBoxes(world, false); }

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

// Level 1's step with its two movers driven along the same short paths on both sides:
// the player's capsule and the walking teacher's box, each swaying 0.25 m to and fro
// along x over 2 s from where the level put them. The reference keeps them as plain
// Bullet keeps kinematic objects (awake, moved by their transforms) and asks after
// each step what they touch by Bullet's contact test: the capsule every collider
// within the controller's skin, the box the triggers (the pairs our step reports).
// Beside it, every round, the plain world of the statics alone, as above.
static void BM_LevelOneStepVsRawWithMovers(benchmark::State& state) {
    auto world = levelOnePlaying();
    if (!world) return state.SkipWithError("GamePlay did not load");
    Physics* physics = world->service<Physics>();
    auto boxes = staticBoxes(*world);
    BulletReference staticsOnly(boxes, BulletReference::Setup::Asleep);
    const auto triggers = unmovedBoxes(*world, true);
    boxes.insert(boxes.end(), triggers.begin(), triggers.end());
    BulletReference raw(boxes, BulletReference::Setup::Asleep);

    struct Path {
        Object* object;
        Vec3 from;     // m, the object's pivot
        Vec3 centre;   // m: the shape's centre from the pivot, world axes
        int mover;
    };
    std::vector<Path> paths;
    for (Component* c : world->componentsOfClass("FirstPersonController")) {
        auto* fpc = static_cast<FirstPersonController*>(c);
        if (fpc->physicsSlot < 0) continue;
        Object& o = fpc->object();
        ReferenceMover m;
        m.shape = ReferenceMover::Capsule;
        m.radius = fpc->radius;
        m.height = fpc->height;
        m.reach = FirstPersonController::kSkin;
        paths.push_back({&o, o.position(), {}, raw.addMover(m, o.position(), Quat{})});
    }
    for (Component* c : world->componentsOfClass("RigidBody")) {
        auto* rb = static_cast<RigidBody*>(c);
        auto* box = rb->object().getComponent<BoxCollider>();
        if (!rb->isKinematic || !box || box->physicsSlot < 0 || rb->object().getComponent<FirstPersonController>()) continue;
        Object& o = rb->object();
        const Vec3 scale = o.lossyScale();
        ReferenceMover m;
        m.half = box->size * scale * 0.5f;
        m.triggersOnly = true;
        const Vec3 centre = o.rotation() * (box->center * scale);
        paths.push_back({&o, o.position(), centre, raw.addMover(m, o.position() + centre, o.rotation())});
    }
    if (paths.size() != 2) return state.SkipWithError("level 1 should have the player and one kinematic teacher");
    for (int i = 0; i < 10; ++i) {
        staticsOnly.step(float(kStep));
        raw.step(float(kStep));
    }

    using Clock = std::chrono::steady_clock;
    double oursNs = 0, rawNs = 0, staticsNs = 0;
    int64_t round = 0, touches = 0;
    for (auto _ : state) {
        const float sway = 0.25f * std::sin(float(round++) * (3.14159265f / 60));  // m, 2 s a period
        const auto t0 = Clock::now();
        for (const Path& p : paths) p.object->setPosition(p.from + Vec3{sway, 0, 0});
        physics->physics(*world, float(kStep));
        const auto t1 = Clock::now();
        for (const Path& p : paths) raw.moveMover(p.mover, p.from + p.centre + Vec3{sway, 0, 0}, p.object->rotation());
        raw.step(float(kStep));
        const auto t2 = Clock::now();
        staticsOnly.step(float(kStep));
        const auto t3 = Clock::now();
        touches += raw.lastTouches();
        oursNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        rawNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
        staticsNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t3 - t2).count());
    }
    const double n = double(state.iterations());
    state.counters["ours_us"] = oursNs / n / 1000;
    state.counters["raw_us"] = rawNs / n / 1000;
    state.counters["statics_us"] = staticsNs / n / 1000;
    state.counters["ratio"] = rawNs > 0 ? oursNs / rawNs : 0;
    state.counters["statics_ratio"] = staticsNs > 0 ? oursNs / staticsNs : 0;
    state.counters["raw_touches"] = double(touches) / n;
    state.counters["triggers"] = double(triggers.size());
}
BENCHMARK(BM_LevelOneStepVsRawWithMovers)->Unit(benchmark::kMicrosecond);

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

// --- the later levels beside level 1 ----------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

// Frames of one world: their time (ns) and their allocations, added up.
struct FrameTally {
    double ns = 0;
    int64_t allocations = 0;
    int64_t frames = 0;

    double step(World& world) {
        const int64_t before = gAllocations.load();
        const auto t0 = Clock::now();
        world.step(kStep);
        const double took = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count());
        allocations += gAllocations.load() - before;
        ns += took;
        ++frames;
        return took;
    }
    double usPerFrame() const { return frames ? ns / double(frames) / 1000 : 0; }
    double allocsPerFrame() const { return frames ? double(allocations) / double(frames) : 0; }
};

// Steps `subject` and level 1 after Play one frame each in every round, taking turns at
// going first; the subject's frame is the benchmark's time. `<name>_us`, `level1_us`,
// `ratio`, and the allocations of each.
void besideLevelOne(benchmark::State& state, Kept& subject, const std::string& name) {
    Kept level1([] { return levelOnePlaying(); }, running);
    FrameTally ours, reference;
    bool subjectFirst = true;
    for (auto _ : state) {
        World* s = subject.next();
        World* r = level1.next();
        if (!s) return state.SkipWithError((name + ": the world did not load or reach the state measured").c_str());
        if (!r) return state.SkipWithError("level 1 did not load");
        double ns;
        if (subjectFirst) {
            ns = ours.step(*s);
            reference.step(*r);
        } else {
            reference.step(*r);
            ns = ours.step(*s);
        }
        subjectFirst = !subjectFirst;
        state.SetIterationTime(ns * 1e-9);
    }
    state.counters[name + "_us"] = ours.usPerFrame();
    state.counters["level1_us"] = reference.usPerFrame();
    state.counters["ratio"] = reference.ns > 0 ? ours.ns / reference.ns : 0;
    state.counters["allocs_per_frame"] = ours.allocsPerFrame();
    state.counters["level1_allocs_per_frame"] = reference.allocsPerFrame();
    state.counters["worlds_made"] = double(subject.made);
}

// Level 12 played up to its cut-scene's explosion, the objects switched as the level
// switches them: Play pressed, then the call the pan's prank schedules (the player off,
// the corridor teacher off, the cut-scene root on), then frames until the cut-scene's
// teacher has walked to the stove and set the bomb off. (Playing the level's bot plan
// up to there gives the same frames, but costs a navigation mesh build and some 40 s of
// play for each world.) Null when it did not get there.
std::unique_ptr<World> levelTwelveExploding();

const char* const kExplosion = "Levels/Level12/Level13Scene/Explosion";

int explosionParticles(World& world) {
    Object* o = world.find(kExplosion);
    Particles* p = o ? o->getComponent<Particles>() : nullptr;
    return p ? p->live() : 0;
}

std::unique_ptr<World> levelTwelveExploding() {
    auto world = levelPlaying(12);
    if (!world) return nullptr;
    Component* crosshair = world->componentsOfClass("CrosshairGUI")[0];
    const OpInfo* scene = crosshair->classInfo().op("SceneLevel13");
    if (!scene) return nullptr;
    scene->call(crosshair, nullptr);
    for (int i = 0; i < 60 * 20 && explosionParticles(*world) == 0; ++i) world->step(kStep);
    return world;
}

}  // namespace

// Level 10 after Play, five seconds on: night, so the hail falling over the grounds;
// the teacher walking her loop behind the house, the needle on its table, the bar
// counting, the player's look-at casting every frame. Beside level 1's frame.
static void BM_LevelTenFrameVsLevelOne(benchmark::State& state) {
    Kept level10([] { return levelPlaying(10); }, running);
    besideLevelOne(state, level10, "level10");
    if (World* w = level10.next())
        if (auto* effects = w->service<Effects>()) state.counters["particles"] = double(effects->liveParticles());
}
BENCHMARK(BM_LevelTenFrameVsLevelOne)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Level 12's cut-scene from the explosion on: the frames while the explosion's
// particles live (about 1.4 s), the reaction teacher crying beside it, the bomb's blast
// playing; then a fresh world is brought there, outside the timing. Beside level 1's
// frame.
static void BM_LevelTwelveExplosionVsLevelOne(benchmark::State& state) {
    Kept level12(levelTwelveExploding, [](World& w) { return running(w) && explosionParticles(w) > 0; });
    besideLevelOne(state, level12, "explosion");
}
// Each world gives about 85 measured frames for some 15 ms to bring it there: a short
// minimum time keeps a run to a few seconds.
BENCHMARK(BM_LevelTwelveExplosionVsLevelOne)->UseManualTime()->MinTime(0.02)->Unit(benchmark::kMicrosecond);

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
