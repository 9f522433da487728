// Rigid bodies: forces by mode, gravity, the sub-step rule at any frame rate,
// kinematic both ways at run time, and bad numbers written by game code.
#include <gtest/gtest.h>

#include "platform/core/trace.h"
#include "platform/physics/rigid_body.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ph::test {
namespace {

// Counts occurrences, not lines: a line holding the text twice counts as two. The search resumes
// one character on, so overlapping matches count too.
int countLines(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The body text is spliced in right after the RigidBody's type, so it must start with a comma, as
// in ", \"mass\": 2". The last argument goes to the object itself, outside its components, and
// takes no leading comma.
std::string ball(const std::string& body, Vec3 at = {0, 10, 0}, const std::string& more = "") {
    return object("Ball", at, "{ \"type\": \"RigidBody\"" + body + " }, { \"type\": \"SphereCollider\", \"radius\": 0.1 }", more);
}

// The float 1.0f / 60 is slightly more than 1/60, and a bare ceiling of sixty times it would give
// 2. The cases ask for 1, so the rule needs a small tolerance, yet 1/59 (1.017 steps) must still
// round up to 2. Zero and negative deltas give no step.
TEST(Bodies, SubStepsAreTheCeilingOfSixtyTimesTheDelta) {
    struct Case {
        double dt;
        int steps;
    } cases[] = {{0, 0}, {-1, 0}, {1.0 / 144, 1}, {double(1.0f / 60), 1}, {1.0 / 60, 1}, {1.0 / 59, 2},
                 {1.0 / 30, 2}, {double(1.0f / 30), 2}, {0.05, 3}, {1.0 / 3, 20}};
    for (const Case& c : cases) EXPECT_EQ(physicsSubSteps(c.dt), c.steps) << c.dt;
}

// Impulse and Force are divided by the mass; VelocityChange and Acceleration are not. Force and
// Acceleration are also multiplied by the step, so 60 m/s² over 1/60 s gives 1 m/s on a body of 3
// kg.
TEST(Bodies, ForceModes) {
    struct Case {
        const char* what;
        float mass;
        ForceMode mode;
        Vec3 force;
        float speedAfterOneFrame;  // m/s along z, at 60 fps
    } cases[] = {
        {"an impulse of 40 on 1 kg", 1, ForceMode::Impulse, {0, 0, 40}, 40},
        {"an impulse of 40 on 2 kg", 2, ForceMode::Impulse, {0, 0, 40}, 20},
        {"a velocity change of 40 on 2 kg", 2, ForceMode::VelocityChange, {0, 0, 40}, 40},
        {"60 N on 1 kg for 1/60 s", 1, ForceMode::Force, {0, 0, 60}, 1},
        {"60 m/s² on 3 kg for 1/60 s", 3, ForceMode::Acceleration, {0, 0, 60}, 1},
    };
    for (const Case& c : cases) {
        PhysicsScene s(sceneOf({ball(", \"useGravity\": false, \"mass\": " + std::to_string(c.mass))}));
        auto& rb = s.get<RigidBody>("Ball");
        rb.addForce(c.force, c.mode);
        s.frames(1);
        EXPECT_NEAR(rb.velocity().z, c.speedAfterOneFrame, 1e-3f) << c.what;
        s.frames(1);  // Force and Acceleration last one step only
        EXPECT_NEAR(rb.velocity().z, c.speedAfterOneFrame, 1e-3f) << c.what;
    }
}

TEST(Bodies, AMassWrittenAtRunTimeTakesEffect) {
    struct Case {
        const char* what;
        ForceMode mode;
        Vec3 force;
        float speedAfterOneFrame;  // m/s along z, at 60 fps, with the new mass of 4 kg
    } cases[] = {
        {"an impulse of 40", ForceMode::Impulse, {0, 0, 40}, 10},
        {"60 N for 1/60 s", ForceMode::Force, {0, 0, 60}, 0.25f},
    };
    for (const Case& c : cases) {
        PhysicsScene s(sceneOf({ball(", \"useGravity\": false, \"mass\": 1")}));
        // This frame runs with the old mass of 1, so the simulation already knows the body when
        // the field changes. The force follows the write with no frame in between. The old mass
        // would give 40 and 1 m/s instead of 10 and 0.25.
        s.frames(1);
        auto& rb = s.get<RigidBody>("Ball");
        rb.mass = 4;
        rb.addForce(c.force, c.mode);
        s.frames(1);
        EXPECT_NEAR(rb.velocity().z, c.speedAfterOneFrame, 1e-3f) << c.what;
    }
}

TEST(Bodies, ImpulseIsInstantAndRelativeForceTakesTheBodysAxes) {
    PhysicsScene s(sceneOf({ball(", \"useGravity\": false", {0, 0, 0}, "\"rotation\": [0, 90, 0]")}));
    auto& rb = s.get<RigidBody>("Ball");
    rb.addRelativeForce({0, 0, 40}, ForceMode::Impulse);
    // Read before any frame has run: an impulse must show in the velocity at once.
    EXPECT_NEAR(rb.velocity().x, 40, 1e-3f);  // forward of a body turned 90° is +x
    EXPECT_NEAR(rb.velocity().z, 0, 1e-3f);
    s.frames(3);
    // Three frames at 40 m/s are 3 × 40 / 60 = 2 m.
    EXPECT_NEAR(s.obj("Ball").position().x, 2, 1e-3f);
}

TEST(Bodies, EveryFrameMovesByItsOwnDeltaAtAnyFrameRate) {
    // One second of free fall at 144, 60 and 30 fps: every frame moves, and all end
    // within a few mm of 4.9 m.
    for (double fps : {144.0, 60.0, 30.0}) {
        PhysicsScene s(sceneOf({ball("")}), fps);
        float last = s.obj("Ball").position().y;
        for (int i = 0; i < int(fps); ++i) {
            s.frames(1);
            const float y = s.obj("Ball").position().y;
            // Strictly less, on every frame: a simulation that ticked only at a fixed 60 Hz would
            // leave some frames at 144 fps without movement.
            ASSERT_LT(y, last) << fps << " fps, frame " << i + 1;
            last = y;
        }
        EXPECT_NEAR(10 - last, 4.905f, 0.1f) << fps << " fps";
        EXPECT_NEAR(s.get<RigidBody>("Ball").velocity().y, -9.81f, 1e-2f) << fps << " fps";
        // At 30 fps a frame is split into two sub-steps of 1/60 s. At 144 fps the single step is
        // the frame's own 1/144 s.
        EXPECT_EQ(s.physics().subStepsOfLastStep(), fps == 30 ? 2 : 1);
    }
}

TEST(Bodies, KinematicChangesBothWaysAtRunTime) {
    PhysicsScene s(sceneOf({ball(", \"isKinematic\": true")}));
    auto& rb = s.get<RigidBody>("Ball");
    s.frames(10);
    EXPECT_EQ(s.obj("Ball").position().y, 10.0f);
    // The count covers simulated bodies only: a kinematic one is not in it, and joins once the
    // field is cleared.
    EXPECT_EQ(s.physics().bodyCount(), 0u);
    rb.isKinematic = false;  // a plain field write, as game code makes it
    s.frames(10);
    EXPECT_LT(s.obj("Ball").position().y, 10.0f);
    EXPECT_EQ(s.physics().bodyCount(), 1u);
    rb.isKinematic = true;
    // Taken after the write but before the next frame, so even one more step of falling would
    // show.
    const Vec3 held = s.obj("Ball").position();
    s.frames(10);
    EXPECT_EQ(s.obj("Ball").position(), held);
    EXPECT_EQ(rb.velocity(), Vec3{});
    s.obj("Ball").setPosition({0, 3, 0});  // code moves a kinematic body
    s.frames(1);
    EXPECT_EQ(s.obj("Ball").position(), (Vec3{0, 3, 0}));
}

TEST(Bodies, CodePlacesADynamicBodyKeepingItsVelocity) {
    PhysicsScene s(sceneOf({ball(", \"useGravity\": false")}));
    auto& rb = s.get<RigidBody>("Ball");
    rb.setVelocity({0, 0, 6});
    s.frames(1);
    s.obj("Ball").setPosition({0, 0, -10});
    s.frames(1);
    // One frame from the new place: -10 + 6/60 = -9.9. Had the simulation written its own position
    // back over the move, z would be near 0.2.
    EXPECT_NEAR(s.obj("Ball").position().z, -9.9f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 6, 1e-4f);
}

TEST(Bodies, DragFreezeRotationAndGravityFollowTheirFields) {
    PhysicsScene s(sceneOf({ball(", \"useGravity\": false, \"drag\": 1")}));
    auto& rb = s.get<RigidBody>("Ball");
    rb.setVelocity({0, 0, 10});
    // The product comes to 3.71 m/s and a true e^-1 to 3.68. The tolerance of 0.01 tells them
    // apart, so this pins the per-step formula and not just the decay.
    s.frames(60);
    // 60 sub-steps of 1/(1 + 1/60): e^-1 of the speed, near enough.
    EXPECT_NEAR(rb.velocity().z, 10 * std::pow(1 / (1 + 1.0f / 60), 60.0f), 1e-2f);
    rb.useGravity = true;
    rb.drag = 0;
    s.frames(1);
    EXPECT_LT(rb.velocity().y, 0);
}

TEST(Bodies, AFastContinuousBodyStopsAtAThinWall) {
    // A 0.1 m ball at 40 m/s moves 0.67 m a step: without swept detection it can jump a
    // 5 cm wall between two steps.
    for (bool continuous : {true, false}) {
        // The wall fills z from 5.275 to 5.325. After 7 steps the ball's centre is at 4.67 and its
        // front at 4.77, still clear; after 8 the centre is at 5.33, already past the far face.
        PhysicsScene s(sceneOf({object("Wall", {0, 0, 5.3f}, box({4, 4, 0.05f})),
                                ball(std::string(", \"useGravity\": false, \"continuous\": ") + (continuous ? "true" : "false"),
                                     {0, 0, 0})}));
        s.get<RigidBody>("Ball").setVelocity({0, 0, 40});
        s.frames(30);
        // The limit is the middle of the wall. Unhindered, 30 frames would carry the ball to z =
        // 20.
        if (continuous) EXPECT_LT(s.obj("Ball").position().z, 5.3f);
        else EXPECT_GT(s.obj("Ball").position().z, 5.3f) << "the case continuous detection is for";
    }
}

TEST(Bodies, NonFiniteWritesAreLoggedOnceAndTheBodyKeepsItsState) {
    PhysicsScene s(sceneOf({ball(", \"useGravity\": false")}));
    Trace trace;
    s.world.setTrace(&trace);
    auto& rb = s.get<RigidBody>("Ball");
    rb.setVelocity({0, 0, 1});
    s.frames(1);
    const float nan = std::nanf("");
    rb.setVelocity({nan, 0, 0});
    rb.addForce({0, INFINITY, 0}, ForceMode::Impulse);
    // Both bad writes are dropped whole, so the velocity set before them still reads back without
    // a step.
    EXPECT_NEAR(rb.velocity().z, 1, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 0, 1e-5f);
    const Vec3 before = s.obj("Ball").position();
    s.obj("Ball").setPosition({nan, 0, 0});
    s.frames(3);
    // The body went on from its last good place, and wrote that back.
    EXPECT_NEAR(s.obj("Ball").position().z, before.z + 3.0f / 60, 1e-4f);
    // Because a good position is written back, the later frames find nothing wrong, which is why
    // one bad write gives one log line.
    EXPECT_TRUE(std::isfinite(s.obj("Ball").position().x));
    // A second bad write after the recovery must be logged again, which makes the count for
    // position 2.
    s.obj("Ball").setPosition({nan, 0, 0});
    s.frames(1);
    EXPECT_EQ(countLines(trace.lines(), "Ball: RigidBody velocity is not a finite number"), 1);
    EXPECT_EQ(countLines(trace.lines(), "Ball: RigidBody force is not a finite number"), 1);
    EXPECT_EQ(countLines(trace.lines(), "Ball: position or rotation is not a finite number"), 2)
        << "once for each bad write, not once a frame";
    // The trace is declared after the scene and so is destroyed first; the world must let go of
    // the pointer before that.
    s.world.setTrace(nullptr);
}

}  // namespace
}  // namespace ph::test
