// The frame driver: how long each frame is, headless and in the window, and how the
// window's frames are paced. The window's clock is a fake one here; nothing sleeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/frame_driver.h"
#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// A clock that a test moves by hand; the driver's sleeps move it too and are recorded.
struct FakeClock {
    double now = 100;  // s
    std::vector<double> slept;
    FrameDriver driver() {
        return FrameDriver::measured([this] { return now; },
                                     [this](double s) {
                                         slept.push_back(s);
                                         now += s;
                                     });
    }
};

TEST(FrameDriver, HeadlessEveryFrameIsTheFixedStep) {
    struct Case {
        double step;
        int frames;
    };
    for (Case c : {Case{1.0 / 60, 180}, Case{1.0 / 30, 7}, Case{0.5, 3}}) {
        CaseWorld cw;
        FrameDriver d = FrameDriver::fixedStep(c.step);
        EXPECT_TRUE(d.isFixed());
        for (int i = 0; i < c.frames; ++i) d.runFrame(cw.world);
        EXPECT_EQ(cw.world.time().frame, uint64_t(c.frames));
        EXPECT_EQ(cw.world.time().delta, float(c.step));
        EXPECT_DOUBLE_EQ(d.lastDelta(), c.step);
        EXPECT_NEAR(cw.world.time().game, c.step * c.frames, 1e-9);
    }
    // A step of 0 or less is no step: the default one.
    EXPECT_DOUBLE_EQ(FrameDriver::fixedStep(0).lastDelta(), kDefaultFrameDelta);
    EXPECT_DOUBLE_EQ(FrameDriver::fixedStep(std::nan("")).lastDelta(), kDefaultFrameDelta);
    EXPECT_DOUBLE_EQ(FrameDriver::fixedStep(0.1).lastDelta(), 0.1);  // before any frame: the next one's
    CaseWorld cw;
    FrameDriver d = FrameDriver::fixedStep(-1);
    d.runFrame(cw.world);
    EXPECT_DOUBLE_EQ(d.lastDelta(), kDefaultFrameDelta);
}

TEST(FrameDriver, HeadlessIgnoresTheTargetFrameRate) {
    CaseWorld cw;
    cw.world.setTargetFrameRate(30);
    FrameDriver d = FrameDriver::fixedStep(1.0 / 60);
    for (int i = 0; i < 3; ++i) d.runFrame(cw.world);
    EXPECT_EQ(cw.world.time().delta, float(1.0 / 60));
}

TEST(FrameDriver, MeasuredFrameTimeIsCappedAtAThirdOfASecond) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double measured, seen;
    };
    for (Case c : {Case{0.016, 0.016}, Case{0.25, 0.25}, Case{1.0 / 3, 1.0 / 3}, Case{0.34, 1.0 / 3},
                   Case{5, 1.0 / 3}, Case{0, 0}, Case{-0.2, 0}, Case{nan, 0}}) {
        SCOPED_TRACE(c.measured);
        EXPECT_DOUBLE_EQ(clampFrameDelta(c.measured), c.seen);
    }
    EXPECT_DOUBLE_EQ(kMaxFrameDelta, 1.0 / 3);
}

TEST(FrameDriver, TheWindowsFramesAreMeasuredAndAHitchIsCapped) {
    CaseWorld cw;
    FakeClock clock;
    FrameDriver d = clock.driver();
    EXPECT_FALSE(d.isFixed());

    d.runFrame(cw.world);  // nothing to measure from: one default frame
    EXPECT_DOUBLE_EQ(d.lastDelta(), kDefaultFrameDelta);

    // Frame begins 0.02 s, then 2 s (a breakpoint, a dragged window), then 0.05 s apart.
    const double gaps[] = {0.02, 2.0, 0.05};
    const double seen[] = {0.02, 1.0 / 3, 0.05};
    double game = kDefaultFrameDelta;
    for (int i = 0; i < 3; ++i) {
        clock.now += gaps[i];
        d.runFrame(cw.world);
        EXPECT_NEAR(d.lastDelta(), seen[i], 1e-9) << i;
        EXPECT_EQ(cw.world.time().delta, float(d.lastDelta())) << i;
        game += d.lastDelta();
    }
    EXPECT_NEAR(cw.world.time().game, game, 1e-9);
    EXPECT_NEAR(cw.world.time().unscaled, game, 1e-9);
    EXPECT_TRUE(clock.slept.empty());  // no target frame rate: the platform paces

    // A clock that runs backwards gives a frame of 0, not a negative one.
    clock.now -= 1;
    d.runFrame(cw.world);
    EXPECT_DOUBLE_EQ(d.lastDelta(), 0);
}

TEST(FrameDriver, TheWindowWaitsOutTheRestOfAFrameAtTheTargetRate) {
    // A frame's own work takes `work` s of the clock, inside the world's step.
    struct Case {
        int fps;
        double work;
        double sleep;  // s; 0: no sleep at all
    };
    for (Case c : {Case{30, 0.01, 1.0 / 30 - 0.01}, Case{60, 0.004, 1.0 / 60 - 0.004}, Case{30, 0.05, 0},
                   Case{-1, 0.001, 0}}) {
        SCOPED_TRACE(c.fps);
        CaseWorld cw;
        FakeClock clock;
        cw.world.setTargetFrameRate(c.fps);
        cw.world.setInputHandler([&] { clock.now += c.work; });
        FrameDriver d = clock.driver();
        for (int i = 0; i < 4; ++i) d.runFrame(cw.world);
        if (c.sleep == 0) {
            EXPECT_TRUE(clock.slept.empty());
            continue;
        }
        ASSERT_EQ(clock.slept.size(), 4u);
        for (double s : clock.slept) EXPECT_NEAR(s, c.sleep, 1e-9);
        // Paced frames measure one frame of the target rate each.
        EXPECT_NEAR(d.lastDelta(), 1.0 / c.fps, 1e-9);
    }
}

TEST(FrameDriver, WithNoTargetRateTheWindowsOwnPaceHolds) {
    // The game asks for none (-1): the window's pace, when it sets one (no vsync, or
    // minimised); the game's own rate wins over it.
    struct Case {
        int target, platform;
        double sleep;  // s per frame; 0: none
    };
    for (Case c : {Case{-1, 0, 0}, Case{-1, 60, 1.0 / 60 - 0.002}, Case{30, 60, 1.0 / 30 - 0.002},
                   Case{-1, -5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.platform);
        CaseWorld cw;
        FakeClock clock;
        cw.world.setTargetFrameRate(c.target);
        cw.world.setInputHandler([&] { clock.now += 0.002; });
        FrameDriver d = clock.driver();
        d.setPlatformFps(c.platform);
        for (int i = 0; i < 3; ++i) d.runFrame(cw.world);
        if (c.sleep == 0) {
            EXPECT_TRUE(clock.slept.empty());
            continue;
        }
        ASSERT_EQ(clock.slept.size(), 3u);
        for (double s : clock.slept) EXPECT_NEAR(s, c.sleep, 1e-9);
    }
}

TEST(FrameDriver, APacedFixedStepKeepsGameTimeExactAndWaitsOutSlowFramesNot) {
    // --fps in the window: each frame is the step of game time, however long it took;
    // a quick frame is waited out to the step, a slow one is not (nor made up for).
    const double works[] = {0.004, 0.004, 0.2, 0.004};
    CaseWorld cw;
    FakeClock clock;
    int frame = 0;
    cw.world.setTargetFrameRate(30);  // the step paces, not the game's rate
    cw.world.setInputHandler([&] { clock.now += works[frame++]; });
    FrameDriver d = FrameDriver::fixedPaced(1.0 / 60, [&] { return clock.now; },
                                            [&](double s) {
                                                clock.slept.push_back(s);
                                                clock.now += s;
                                            });
    EXPECT_TRUE(d.isFixed());
    for (int i = 0; i < 4; ++i) d.runFrame(cw.world);
    EXPECT_EQ(cw.world.time().delta, float(1.0 / 60));
    EXPECT_NEAR(cw.world.time().game, 4.0 / 60, 1e-12);
    ASSERT_EQ(clock.slept.size(), 3u);  // not after the slow frame
    for (double s : clock.slept) EXPECT_NEAR(s, 1.0 / 60 - 0.004, 1e-9);
}

}  // namespace
