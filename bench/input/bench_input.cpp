// What the Yard's clown and its two-finger camera cost a frame, and what the gesture
// arithmetic costs against the same arithmetic written inline.
//
// BM_YardFrame steps two Yard worlds in turn, frame for frame the same input: the clown
// running in circles (Vertical and Horizontal held, Left Shift held) and two fingers
// twisting round the screen's centre. In one of them Clown and GestureCamera are
// disabled. Counters: each world's mean frame (us of this thread's CPU time), how far apart they are, and the heap
// allocations a frame of the full one makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/allocations.h"
#include "bench/support/loaded_world.h"
#include "input/touch_handler.h"
#include "platform/content/content.h"
#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

using namespace ph;

namespace {

constexpr double kStep = 1.0 / 60;  // s, the headless frame

Content& content() {
    static std::unique_ptr<Content> c = [] {
        std::vector<std::string> errors;
        return Content::open(PH_CONTENT_DIR, errors);
    }();
    return *c;
}

// Two fingers 150 px either side of the centre of a 1920 x 1080 screen, the line
// between them at `degrees`.
void twistAt(float degrees, TouchPhase phase, Touch (&out)[2]) {
    const float a = degrees * 0.017453292f;
    const Vec2 r{150 * std::cos(a), 150 * std::sin(a)};
    out[0] = {1, phase, Vec2{960, 540} + r, {}};
    out[1] = {2, phase, Vec2{960, 540} - r, {}};
}

// The Yard, its clown running in circles and two fingers down; `full` false disables
// Clown and GestureCamera.
struct Yard {
    std::unique_ptr<World> world = bench::gameWorld(content());
    Input* input = nullptr;
    float degrees = 0;
    Touch fingers[2];

    explicit Yard(bool full) {
        std::vector<std::string> errors;
        if (!world->loadSceneNow(content().sceneIndex("Yard"), errors)) return;
        input = world->service<Input>();
        if (!full)
            for (const char* cls : {"Clown", "GestureCamera"})
                for (Component* c : world->componentsOfClass(cls)) c->setEnabled(false);
        world->setInputHandler([this] { feed(); });
        for (int i = 0; i < 120; ++i) world->step(kStep);  // the run blend at full, the fingers down
    }
    bool ok() const { return input != nullptr; }
    void feed() {
        input->setAxis("Vertical", 1);
        input->setAxis("Horizontal", 1);
        input->setKey(Key::LeftShift, true);
        twistAt(degrees, degrees == 0 ? TouchPhase::Began : TouchPhase::Moved, fingers);
        degrees = degrees >= 3600 ? 1 : degrees + 1;  // a degree a frame, never Began again
        input->setTouches(fingers, false);
    }
    // The frame's CPU time on this thread, s: a loaded host's preemption left out.
    double frameSeconds() {
        const double t0 = threadSeconds();
        world->step(kStep);
        return threadSeconds() - t0;
    }
    static double threadSeconds() {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
};

}  // namespace

static void BM_YardFrame(benchmark::State& state) {
    Yard full(true), bare(false);
    if (!full.ok() || !bare.ok()) return state.SkipWithError("Yard did not load");
    double withS = 0, withoutS = 0, allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = bench::gAllocations;
        withS += full.frameSeconds();
        allocations += double(bench::gAllocations - before);
        withoutS += bare.frameSeconds();
        ++frames;
    }
    state.counters["with_us"] = withS / double(frames) * 1e6;
    state.counters["without_us"] = withoutS / double(frames) * 1e6;
    state.counters["apart_us"] = (withS - withoutS) / double(frames) * 1e6;
    state.counters["allocs_per_frame"] = allocations / double(frames);
}
BENCHMARK(BM_YardFrame);

namespace {

// The same gesture arithmetic written out in place: what a caller would pay without
// the class (its static outputs, its span, its calls).
struct Gesture {
    float turnAngleDelta, turnAngle, pinchDistanceDelta, pinchDistance, sweepDistanceDelta;
};

inline float angleOf(Vec2 a, Vec2 b) {
    const Vec2 v = b - a;
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    float deg = 0;
    if (!(len < 1e-15f)) deg = float(std::acos(double(std::clamp(v.x / len, -1.0f, 1.0f)))) * 57.29578f;
    return v.y < 0 ? 360 - deg : deg;
}

inline Gesture inlineGesture(const Touch& t0, const Touch& t1) {
    Gesture g{};
    if (t0.phase != TouchPhase::Moved && t1.phase != TouchPhase::Moved) return g;
    const Vec2 p0 = t0.position, d0 = t0.delta, p1 = t1.position, d1 = t1.delta;
    const Vec2 now = p0 - p1, then = (p0 - d0) - (p1 - d1);
    g.pinchDistance = std::sqrt(now.x * now.x + now.y * now.y);
    g.pinchDistanceDelta = g.pinchDistance - std::sqrt(then.x * then.x + then.y * then.y);
    if ((double(d0.y) > 0.1 && double(d1.y) > 0.1) || (double(d0.y) < -0.1 && double(d1.y) < -0.1))
        g.sweepDistanceDelta = (d0.y + d1.y) * 0.5f;
    if (!(std::fabs(g.pinchDistanceDelta) > 0)) g.pinchDistanceDelta = g.pinchDistance = 0;
    g.turnAngle = angleOf(p0, p1);
    const float d = g.turnAngle - angleOf(p0 - d0, p1 - d1);
    float r = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    g.turnAngleDelta = r > 180 ? r - 360 : r;
    if (std::fabs(g.turnAngleDelta) > 0) g.turnAngleDelta *= 1.5707964f;
    else g.turnAngleDelta = g.turnAngle = 0;
    return g;
}

// 64 two-finger frames of a pinch that twists and sweeps, every one different.
std::vector<Touch> gestureFrames() {
    std::vector<Touch> out;
    for (int k = 0; k < 64; ++k) {
        Touch pair[2], before[2];
        twistAt(float(k), TouchPhase::Moved, pair);
        twistAt(float(k) - 1.5f, TouchPhase::Moved, before);
        for (int f = 0; f < 2; ++f) {
            pair[f].position = pair[f].position * (1 + 0.002f * float(k)) + Vec2{0, 0.5f * float(k % 7)};
            pair[f].delta = pair[f].position - before[f].position;
            out.push_back(pair[f]);
        }
    }
    return out;
}

}  // namespace

static void BM_Calculate(benchmark::State& state) {
    const std::vector<Touch> frames = gestureFrames();
    size_t i = 0;
    for (auto _ : state) {
        TouchHandler::Calculate(std::span<const Touch>(&frames[i], 2));
        benchmark::DoNotOptimize(TouchHandler::turnAngleDelta);
        benchmark::DoNotOptimize(TouchHandler::pinchDistanceDelta);
        benchmark::DoNotOptimize(TouchHandler::sweepDistanceDelta);
        i = (i + 2) % frames.size();
    }
}
BENCHMARK(BM_Calculate);

static void BM_CalculateInline(benchmark::State& state) {
    const std::vector<Touch> frames = gestureFrames();
    size_t i = 0;
    for (auto _ : state) {
        Gesture g = inlineGesture(frames[i], frames[i + 1]);
        benchmark::DoNotOptimize(g.turnAngleDelta);
        benchmark::DoNotOptimize(g.pinchDistanceDelta);
        benchmark::DoNotOptimize(g.sweepDistanceDelta);
        i = (i + 2) % frames.size();
    }
}
BENCHMARK(BM_CalculateInline);

BENCHMARK_MAIN();
