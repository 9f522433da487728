// What animation costs: 50 animation controllers, each playing a looping clip of 10
// tracks (5 keys each; rotations, positions and scales of its object's children),
// against a plain loop that samples the same keys and writes the same objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/anim/anim_assets.h"
#include "platform/anim/animation_controller.h"
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "bench/support/built_scene.h"

using namespace ph;
using ph::bench::BuiltScene;

namespace {

constexpr double kStep = 1.0 / 60;  // s, the headless frame
constexpr int kControllers = 50;
constexpr int kTracks = 10;
constexpr int kKeys = 5;

// Track j moves child "B<j>": rotation, position, scale in turn, 5 keys over 2 s, looping.
ClipData benchClip() {
    ClipData c;
    c.file = "bench";
    c.loop = true;
    c.length = 2;
    for (int j = 0; j < kTracks; ++j) {
        ClipTrack t;
        t.object = "B" + std::to_string(j);
        t.property = TrackProperty(j % 3);
        for (int k = 0; k < kKeys; ++k) {
            float s = float(k) * 0.5f, v = float((k * 7 + j) % 5);
            t.times.push_back(s);
            if (t.property == TrackProperty::Rotation) t.rotations.push_back(Quat::euler({v * 10, v * 20, 0}));
            else t.values.push_back(t.property == TrackProperty::Scale ? Vec3{1 + v * 0.1f, 1, 1} : Vec3{v, 0, -v});
        }
        c.tracks.push_back(std::move(t));
    }
    return c;
}

struct AnimBench {
    Content content;  // names the clip and the controller made in code
    World world;
    Anim* anim = nullptr;
    const Asset* clipAsset = nullptr;
    std::vector<Object*> targets;  // every controller's children, in track order
    BuiltScene scene{[this](World& w, Scene& s) {
        const Asset* controller = content.findAsset("bench/Controller");
        for (int i = 0; i < kControllers; ++i) {
            Object* o = w.createObject("Animated" + std::to_string(i), nullptr, &s);
            for (int j = 0; j < kTracks; ++j) targets.push_back(w.createObject("B" + std::to_string(j), o));
            o->addComponent<AnimationController>()->controller = AnimationControllerRef(controller);
        }
    }};

    explicit AnimBench(benchmark::State& state) {
        world.setLogToStderr(false);
        content.addAsset("bench/Clip", kAnimationClip);
        content.addAsset("bench/Controller", kAnimationController);
        clipAsset = content.findAsset("bench/Clip");
        provideClip(clipAsset, benchClip());
        ControllerData d;
        d.file = "bench";
        ControllerState playing;
        playing.name = "Play";
        playing.clip = clipAsset;
        d.states.push_back(playing);
        provideController(content.findAsset("bench/Controller"), d);
        installServices(world);
        anim = world.service<Anim>();
        world.setSceneSource(&scene);
        std::vector<std::string> errors;
        if (!anim || !world.loadSceneNow(0, errors) || anim->controllerCount() != size_t(kControllers))
            state.SkipWithError("the bench scene did not load with its controllers");
        world.step(kStep);  // frame 1: each has begun; from here every motion step advances them
    }
};

// The same keys, sampled and written by hand: one cursor per target, no state machine.
struct PlainAnim {
    std::shared_ptr<const ClipData> clip;
    std::vector<Object*> targets;
    std::vector<uint32_t> cursors;
    double time = 0;
};

[[gnu::noinline, gnu::aligned(64)]] void plainStep(PlainAnim& p, float dt) {
    p.time += dt;
    const ClipData& c = *p.clip;
    const float t = float(c.clipTime(p.time));
    for (size_t i = 0; i < p.targets.size(); ++i) {
        const ClipTrack& track = c.tracks[i % kTracks];
        Object* o = p.targets[i];
        switch (track.property) {
            case TrackProperty::Rotation: o->setLocalRotation(track.sampleRotation(t, p.cursors[i])); break;
            case TrackProperty::Position: o->setLocalPosition(track.sampleVec3(t, p.cursors[i])); break;
            case TrackProperty::Scale: o->setLocalScale(track.sampleVec3(t, p.cursors[i])); break;
        }
    }
    benchmark::ClobberMemory();
}

PlainAnim plainOver(const AnimBench& b) {
    return {clipData(b.clipAsset), b.targets, std::vector<uint32_t>(b.targets.size(), 0), 0};
}

}  // namespace

// The motion step of the animation service alone.
void BM_Controllers50x10Tracks(benchmark::State& state) {
    AnimBench b(state);
    for (auto _ : state) {
        b.anim->motion(b.world, float(kStep));
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_controller"] =
        benchmark::Counter(double(kControllers), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Controllers50x10Tracks)->Unit(benchmark::kMicrosecond);

// The plain loop alone.
void BM_PlainSampling50x10Tracks(benchmark::State& state) {
    AnimBench b(state);
    PlainAnim p = plainOver(b);
    for (auto _ : state) plainStep(p, float(kStep));
    state.counters["ns_per_object"] =
        benchmark::Counter(double(kControllers), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainSampling50x10Tracks)->Unit(benchmark::kMicrosecond);

// Both in one run, step by step, on the same objects: the ratio compares like with like.
void BM_ControllersVsPlain(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    AnimBench b(state);
    PlainAnim p = plainOver(b);
    double animNs = 0, plainNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        b.anim->motion(b.world, float(kStep));
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        plainStep(p, float(kStep));
        auto t2 = Clock::now();
        animNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        plainNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
    }
    const double n = double(state.iterations()) * kControllers;
    state.counters["anim_ns"] = animNs / n;
    state.counters["plain_ns"] = plainNs / n;
    state.counters["ratio"] = plainNs > 0 ? animNs / plainNs : 0;
}
BENCHMARK(BM_ControllersVsPlain)->Unit(benchmark::kMicrosecond);

// A whole frame of the same scene through World::step, every service included.
void BM_FrameWith50Controllers(benchmark::State& state) {
    AnimBench b(state);
    for (auto _ : state) {
        b.world.step(kStep);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameWith50Controllers)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
