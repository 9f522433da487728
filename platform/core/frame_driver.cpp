/*
 * Turns clock readings into the step each frame runs with, then sleeps off what is left of that
 * frame. The factories choose the mode; runFrame takes its delta from nextDelta, steps the world,
 * then asks waitFor how long the frame should last. The start time nextDelta stores is what that
 * wait is measured from.
 */
#include "platform/core/frame_driver.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/core/world.h"

namespace ph {

namespace {

FrameDriver::Clock steadyClock() {
    return [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

FrameDriver::Sleep threadSleep() {
    return [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
}

}  // namespace

double clampFrameDelta(double measured) {
    if (!(measured > 0)) return 0;  // NaN too
    return measured < kMaxFrameDelta ? measured : kMaxFrameDelta;
}

FrameDriver FrameDriver::fixedStep(double step) {
    FrameDriver d;
    d.fixed_ = true;
    d.step_ = step > 0 ? step : kDefaultFrameDelta;  // NaN too
    d.delta_ = d.step_;
    return d;
}

FrameDriver FrameDriver::measured(Clock clock, Sleep sleep) {
    FrameDriver d;
    d.fixed_ = false;
    d.clock_ = clock ? std::move(clock) : steadyClock();
    d.sleep_ = sleep ? std::move(sleep) : threadSleep();
    return d;
}

FrameDriver FrameDriver::fixedPaced(double step, Clock clock, Sleep sleep) {
    FrameDriver d = fixedStep(step);
    d.paced_ = true;
    d.clock_ = clock ? std::move(clock) : steadyClock();
    d.sleep_ = sleep ? std::move(sleep) : threadSleep();
    return d;
}

double FrameDriver::nextDelta() {
    // Returns before touching clock_, which fixedStep leaves empty; calling an empty std::function
    // throws.
    if (fixed_ && !paced_) return step_;
    const double now = clock_();
    // The first frame has no previous one to measure from.
    const double delta = started_ ? clampFrameDelta(now - frameBegan_) : kDefaultFrameDelta;
    started_ = true;
    frameBegan_ = now;
    return fixed_ ? step_ : delta;
}

double FrameDriver::waitFor(const World& world) const {
    if (fixed_) return paced_ ? step_ : 0;
    const int fps = world.time().targetFps > 0 ? world.time().targetFps : platformFps_;
    return fps > 0 ? 1.0 / fps : 0;
}

void FrameDriver::runFrame(World& world) {
    delta_ = nextDelta();
    world.step(delta_);
    // Asked after the step, so a target rate the game sets during this frame already paces it.
    const double length = waitFor(world);
    if (length <= 0) return;
    // At 50 fps, a frame begun at 10.000 whose step ends at 10.012 sleeps 0.008 s; one that
    // overran does not sleep.
    const double left = frameBegan_ + length - clock_();
    if (left > 0) sleep_(left);
}

}  // namespace ph
