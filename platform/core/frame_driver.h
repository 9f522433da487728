#pragma once
// Runs the world's frames against a clock: the one place that decides how long a frame
// is. Headless, every frame is the fixed step and the loop runs as fast as it goes. In
// the window a frame is the time since the previous one began, capped at
// kMaxFrameDelta (a hitch, a breakpoint or a dragged window must not throw bodies
// through walls or skip a whole timed sequence), and frames are paced to the world's
// target frame rate (World::setTargetFrameRate; -1 leaves it to the platform).
#include <functional>

namespace ph {

class World;

inline constexpr double kMaxFrameDelta = 1.0 / 3;      // s: the longest frame the game sees
inline constexpr double kDefaultFrameDelta = 1.0 / 60;  // s: headless step, and a window's first frame

// A measured frame time as the game sees it: in [0, kMaxFrameDelta]; a clock that ran
// backwards or gave garbage counts as 0.
double clampFrameDelta(double measured);

class FrameDriver {
public:
    using Clock = std::function<double()>;        // monotonic s
    using Sleep = std::function<void(double s)>;  // waits about s seconds, s > 0

    // Headless: every frame is `step` s (> 0) long, however long it took.
    static FrameDriver fixedStep(double step = kDefaultFrameDelta);
    // The window: measured frames on `clock`, paced with `sleep`; the defaults are the
    // steady clock and a thread sleep. Tests pass a clock of their own.
    static FrameDriver measured(Clock clock = {}, Sleep sleep = {});

    // Runs one frame of `world` and, when measured with a target frame rate, waits out
    // the rest of the frame's time.
    void runFrame(World& world);
    // The delta the next (or, after runFrame, the last) frame runs with: s.
    double lastDelta() const { return delta_; }
    bool isFixed() const { return fixed_; }

private:
    FrameDriver() = default;
    double nextDelta();

    bool fixed_ = true;
    double step_ = kDefaultFrameDelta;  // s, fixed mode
    double delta_ = kDefaultFrameDelta; // s, the last frame's (before any: the first's)
    Clock clock_;
    Sleep sleep_;
    bool started_ = false;
    double frameBegan_ = 0;  // s on clock_, when the last frame began
};

}  // namespace ph
