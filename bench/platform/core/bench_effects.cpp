// What the effects cost headless: a frame of every particle preset playing at once
// beside walking figures, and placing one figure's parts (what the window does for each
// figure it draws). Both count their heap allocations: none once playing.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench/support/allocations.h"
#include "bench/support/built_scene.h"
#include "platform/core/effects.h"
#include "platform/core/figure.h"
#include "platform/core/particles.h"
#include "platform/core/pose_source.h"
#include "platform/core/world.h"

using namespace ph;
using ph::bench::BuiltScene;
using ph::bench::gAllocations;

namespace {

constexpr double kStep = 1.0 / 60;  // s, the headless frame

// Names a pose, as a clip player would.
class BeClips : public Component, public PoseSource {
public:
    std::string clip = "Walking";
    const std::string& poseName() const override { return clip; }
};
PH_COMPONENT(BeClips, PH_FIELD(clip));

struct EffectsScene {
    BuiltScene scene;
    World world;

    explicit EffectsScene(int figures)
        : scene([figures](World& w, Scene& s) {
              float x = 0;
              for (const ParticlePreset& p : particlePresets()) {
                  Object* o = w.createObject(std::string(p.name), nullptr, &s);
                  o->setPosition({x += 3, 0, 0});
                  o->addComponent<Particles>()->preset = std::string(p.name);
              }
              for (int i = 0; i < figures; ++i) {
                  Object* o = w.createObject("Teacher" + std::to_string(i), nullptr, &s);
                  o->setPosition({float(i), 0, 5});
                  o->addComponent<BeClips>()->clip = i % 2 ? "Salsa" : "Walking";
                  o->addComponent<Figure>();
              }
          }) {
        world.setLogToStderr(false);
        world.setSceneSource(&scene);
        installServices(world);
        std::vector<std::string> errors;
        world.loadSceneNow(0, errors);
        for (int i = 0; i < 240; ++i) world.step(kStep);  // every effect at its full count
    }
};

void BM_EffectsFrame(benchmark::State& state) {
    EffectsScene e(int(state.range(0)));
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = gAllocations;
        e.world.step(kStep);
        allocations += gAllocations - before;
    }
    state.counters["particles"] = double(e.world.service<Effects>()->liveParticles());
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_EffectsFrame)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_FigureParts(benchmark::State& state) {
    EffectsScene e(1);
    const Figure* f = e.world.find("Teacher0")->getComponent<Figure>();
    std::array<Figure::WorldPart, kFigurePartCount> parts;
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = gAllocations;
        f->worldParts(parts);
        benchmark::DoNotOptimize(parts);
        allocations += gAllocations - before;
    }
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_FigureParts)->Unit(benchmark::kNanosecond);

}  // namespace
BENCHMARK_MAIN();
