// What a frame costs: the every-frame pass over many components against a plain
// virtual-call loop, and a frame of counting components with self-rescheduling
// delayed calls at the fixed 1/60 s step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.h"
#include "bench/support/built_scene.h"

using namespace ph;
using ph::bench::BuiltScene;

namespace {

constexpr double kStep = 1.0 / 60;  // s, the headless frame

// --- components ----------------------------------------------------------------

// Counts its every-frame calls; nothing else.
class BfCounter : public Component {
public:
    int count = 0;
    void update() override { ++count; }
};
PH_COMPONENT(BfCounter, PH_FIELD(count));

// Counts its every-frame calls and keeps one delayed call going: Tick schedules
// itself again after `period` seconds of game time.
class BfTicker : public Component {
public:
    int count = 0;
    float period = 0.1f;  // s, 0.10 to 0.19
    static inline int64_t fired = 0;  // every Tick of every ticker

    void start() override { invoke("Tick", period); }
    void update() override { ++count; }
    void Tick() {
        ++fired;
        invoke("Tick", period);
    }
};
PH_COMPONENT(BfTicker, PH_FIELD(count), PH_FIELD(period), PH_OP(Tick));

void loadOrDie(World& world, benchmark::State& state) {
    std::vector<std::string> errors;
    if (!world.loadSceneNow(0, errors)) state.SkipWithError("the bench scene did not load");
}

}  // namespace

// --- the plain loop it is measured against ----------------------------------------

// Outside the anonymous namespace and out of line, so the compiler can neither know
// every override nor inline a guessed one: each call goes through the vtable, as the
// every-frame pass does.
struct BfPlainBase {
    virtual ~BfPlainBase() = default;
    virtual void update() = 0;
};

struct BfPlainCounter : BfPlainBase {
    int count = 0;
    void update() override;
};
[[gnu::noinline]] void BfPlainCounter::update() { ++count; }

namespace {

using PlainList = std::vector<std::unique_ptr<BfPlainBase>>;

PlainList makePlain(int n) {
    PlainList v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i) v.push_back(std::make_unique<BfPlainCounter>());
    return v;
}

// Aligned, so the loop's speed does not depend on where the linker happens to put it.
[[gnu::noinline, gnu::aligned(64)]] void plainPass(PlainList& v) {
    for (auto& p : v) p->update();
    benchmark::ClobberMemory();
}

int64_t plainTotal(const PlainList& v) {
    int64_t n = 0;
    for (auto& p : v) n += static_cast<const BfPlainCounter&>(*p).count;
    return n;
}

// --- 1. every-frame dispatch ------------------------------------------------------

constexpr int kDispatchCount = 2000;

struct DispatchWorld {
    World world;
    BuiltScene scene{[this](World& w, Scene& s) {
        counters.reserve(kDispatchCount);
        for (int i = 0; i < kDispatchCount; ++i) {
            Object* o = w.createObject("Counter" + std::to_string(i), nullptr, &s);
            counters.push_back(o->addComponent<BfCounter>());
        }
    }};
    std::vector<BfCounter*> counters;

    explicit DispatchWorld(benchmark::State& state) {
        world.setLogToStderr(false);
        world.setSceneSource(&scene);
        loadOrDie(world, state);
        // Frame 1 starts them; the late and GUI passes drop them after their first call.
        for (int i = 0; i < 3; ++i) world.step(kStep);
    }
    int64_t total() const {
        int64_t n = 0;
        for (auto* c : counters) n += c->count;
        return n;
    }
};

// World::step alone: the time per frame, and per component update.
void BM_WorldStep2000(benchmark::State& state) {
    DispatchWorld d(state);
    int64_t before = d.total();
    for (auto _ : state) {
        d.world.step(kStep);
        benchmark::ClobberMemory();
    }
    int64_t updates = d.total() - before;
    benchmark::DoNotOptimize(updates);
    if (updates != int64_t(state.iterations()) * kDispatchCount) state.SkipWithError("an update went missing");
    state.counters["ns_per_update"] =
        benchmark::Counter(double(kDispatchCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(updates);
}
BENCHMARK(BM_WorldStep2000)->Unit(benchmark::kMicrosecond);

// The plain loop alone: 2,000 heap objects, one virtual call each.
void BM_PlainVirtual2000(benchmark::State& state) {
    auto plain = makePlain(kDispatchCount);
    for (auto _ : state) plainPass(plain);
    int64_t calls = plainTotal(plain);
    benchmark::DoNotOptimize(calls);
    state.counters["ns_per_call"] =
        benchmark::Counter(double(kDispatchCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_PlainVirtual2000)->Unit(benchmark::kMicrosecond);

// Both in one run, frame by frame, so the ratio compares like with like.
void BM_DispatchVsPlain2000(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    DispatchWorld d(state);
    auto plain = makePlain(kDispatchCount);
    plainPass(plain);
    int64_t worldBefore = d.total();
    double worldNs = 0, plainNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        d.world.step(kStep);
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        plainPass(plain);
        auto t2 = Clock::now();
        worldNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        plainNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
    }
    int64_t updates = d.total() - worldBefore;
    int64_t calls = plainTotal(plain);
    benchmark::DoNotOptimize(updates);
    benchmark::DoNotOptimize(calls);
    double n = double(state.iterations()) * kDispatchCount;
    state.counters["update_ns"] = worldNs / n;
    state.counters["plain_ns"] = plainNs / n;
    state.counters["ratio"] = plainNs > 0 ? worldNs / plainNs : 0;
}
BENCHMARK(BM_DispatchVsPlain2000)->Unit(benchmark::kMicrosecond);

// --- 3. counting components with delayed calls ---------------------------------------

constexpr int kCounting = 500;
constexpr int kTickers = 50;  // one delayed call each, always pending

void BM_FrameWithDelayedCalls(benchmark::State& state) {
    World world;
    world.setLogToStderr(false);
    std::vector<Component*> all;
    BuiltScene scene([&](World& w, Scene& s) {
        int tickers = 0;
        for (int i = 0; i < kCounting; ++i) {
            Object* o = w.createObject("C" + std::to_string(i), nullptr, &s);
            // Every tenth component also keeps a delayed call going.
            if (i % (kCounting / kTickers) == 0) {
                auto* t = o->addComponent<BfTicker>();
                t->period = 0.10f + 0.01f * float(tickers % 10);
                ++tickers;
                all.push_back(t);
            } else {
                all.push_back(o->addComponent<BfCounter>());
            }
        }
    });
    world.setSceneSource(&scene);
    loadOrDie(world, state);
    // Past the first round of calls (0.2 s), into the steady state.
    for (int i = 0; i < 30; ++i) world.step(kStep);
    if (world.delayedCount() != size_t(kTickers)) state.SkipWithError("the delayed calls did not settle");

    int64_t firedBefore = BfTicker::fired;
    for (auto _ : state) {
        world.step(kStep);
        benchmark::ClobberMemory();
    }
    int64_t fired = BfTicker::fired - firedBefore;
    int64_t counted = 0;
    for (auto* c : all) {
        if (auto* t = dynamic_cast<BfTicker*>(c)) counted += t->count;
        else counted += static_cast<BfCounter*>(c)->count;
    }
    benchmark::DoNotOptimize(counted);
    state.counters["calls_per_frame"] = benchmark::Counter(double(fired), benchmark::Counter::kAvgIterations);
    state.counters["pending"] = double(world.delayedCount());
}
BENCHMARK(BM_FrameWithDelayedCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
