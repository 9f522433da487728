// The debug-ray view: off, calls record nothing; on, a ray shows for its own frame or
// for its duration of unscaled time, and the oldest go once the view is full.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace ph::test {
namespace {

TEST(DebugRays, RecordedOnlyWhileTheViewIsOnAndKeptForTheirDuration) {
    PhysicsScene s(sceneOf({}));
    DebugRays& view = s.physics().debugRays();
    auto drawAt = [&](uint64_t frame, float duration) {
        s.world.setInputHandler([&, frame, duration] {
            if (s.world.time().frame == frame) drawRay(s.world, {0, 1, 0}, {0, 0, 3}, {1, 0, 0, 1}, duration);
        });
    };
    drawAt(2, 0);
    s.frames(2);
    EXPECT_TRUE(view.rays().empty()) << "off by default";
    EXPECT_EQ(DebugRays::viewsOn, 0);

    view.setEnabled(true);
    drawAt(3, 0);
    s.frames(1);  // frame 3
    ASSERT_EQ(view.rays().size(), 1u);
    EXPECT_EQ(view.rays()[0].frame, 3u);
    EXPECT_EQ(view.rays()[0].direction, (Vec3{0, 0, 3}));
    s.frames(1);
    EXPECT_TRUE(view.rays().empty()) << "a ray without duration shows in its own frame only";

    drawAt(5, 0.5f);
    s.world.setTimeScale(0);  // durations are unscaled
    s.frames(30);              // frames 5 to 34: through 0.5 s after frame 5
    EXPECT_EQ(view.rays().size(), 1u);
    s.frames(1);
    EXPECT_TRUE(view.rays().empty());

    view.setEnabled(false);
    EXPECT_EQ(DebugRays::viewsOn, 0);
}

TEST(DebugRays, TheOldestGoWhenTheViewIsFull) {
    PhysicsScene s(sceneOf({}));
    DebugRays& view = s.physics().debugRays();
    view.setEnabled(true);
    for (size_t i = 0; i < DebugRays::kCapacity + 3; ++i) drawRay(s.world, {float(i), 0, 0}, {0, 1, 0});
    ASSERT_EQ(view.rays().size(), DebugRays::kCapacity);
    EXPECT_EQ(view.rays().front().origin.x, 3);
    view.setEnabled(false);
}

}  // namespace
}  // namespace ph::test
