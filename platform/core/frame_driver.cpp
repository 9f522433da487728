#include "platform/core/frame_driver.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/core/world.h"

namespace ph {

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
    d.clock_ = clock ? std::move(clock) : Clock([] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    });
    d.sleep_ = sleep ? std::move(sleep)
                     : Sleep([](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); });
    return d;
}

double FrameDriver::nextDelta() {
    if (fixed_) return step_;
    const double now = clock_();
    // The first frame has no previous one to measure from.
    const double delta = started_ ? clampFrameDelta(now - frameBegan_) : kDefaultFrameDelta;
    started_ = true;
    frameBegan_ = now;
    return delta;
}

void FrameDriver::runFrame(World& world) {
    delta_ = nextDelta();
    world.step(delta_);
    if (fixed_) return;
    const int fps = world.time().targetFps;
    if (fps <= 0) return;  // the platform's choice (vsync, later)
    const double left = frameBegan_ + 1.0 / fps - clock_();
    if (left > 0) sleep_(left);
}

}  // namespace ph
