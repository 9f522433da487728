#pragma once
// Runs the world's frames against a clock: the one place that decides how long a frame
// is. Headless, every frame is the fixed step and the loop runs as fast as it goes. In
// the window a frame is the time since the previous one began, capped at
// kMaxFrameDelta (a hitch, a breakpoint or a dragged window must not throw bodies
// through walls or skip a whole timed sequence), and frames are paced to the world's
// target frame rate (World::setTargetFrameRate; -1 leaves it to the platform: vsync,
// or the pace the window sets when it has none).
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
    // The window with a fixed step (--fps): every frame is `step` s (> 0) of game time,
    // whatever it took, and frames are paced to one per `step` s of the clock, so a run
    // shows frame for frame what a headless one computes, at its real speed.
    static FrameDriver fixedPaced(double step, Clock clock = {}, Sleep sleep = {});

    // The rate frames are paced to when the game asks for none (its target frame rate
    // is -1): the window sets it when vsync is not there to pace the swap, or while it
    // is minimised and swaps nothing. 0 (the default) does not pace.
    void setPlatformFps(int fps) { platformFps_ = fps > 0 ? fps : 0; }

    // Runs one frame of `world` and, when measured with a target frame rate, waits out
    // the rest of the frame's time.
    void runFrame(World& world);
    // The delta the next (or, after runFrame, the last) frame runs with: s.
    double lastDelta() const { return delta_; }
    bool isFixed() const { return fixed_; }

private:
    FrameDriver() = default;
    double nextDelta();
    double waitFor(const World& world) const;  // s the frame should last on the clock; 0: no pacing

    bool fixed_ = true;
    bool paced_ = false;  // fixed step, paced on clock_
    double step_ = kDefaultFrameDelta;  // s, fixed mode
    double delta_ = kDefaultFrameDelta; // s, the last frame's (before any: the first's)
    Clock clock_;
    Sleep sleep_;
    bool started_ = false;
    double frameBegan_ = 0;  // s on clock_, when the last frame began
    int platformFps_ = 0;
};

}  // namespace ph
