// The clown on fixture floors, frame by frame on the fixed clock, its input fed at the
// Input point as the window's keys would: the ground probes, the run ramp, the one-frame
// "jump", the kick of a jump at 60 and 144 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "input/clown.h"
#include "platform/anim/animation_controller.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "tests/support/game_run.h"
#include "tests/support/world_lookup.h"

using namespace ph;
using namespace ph::test;

namespace {

// The Yard's clown, on the shipped controller, over `ground` (objects of a scene file).
std::string clownScene(const std::string& ground, bool gravity, Vec3 at) {
    auto num = [](float v) { return std::to_string(v); };
    return R"({ "objects": [ )" + ground + R"(
      { "name": "Clown", "position": [)" + num(at.x) + ", " + num(at.y) + ", " + num(at.z) + R"(], "components": [
          { "type": "CapsuleCollider", "radius": 0.3, "height": 1.7, "center": [0, 0.85, 0] },
          { "type": "RigidBody", "mass": 60, "freezeRotation": true, "useGravity": )" + (gravity ? "true" : "false") + R"( },
          { "type": "AnimationController", "controller": "anim/Clown" },
          { "type": "Clown", "jumpforce": 5 } ] } ] })";
}

const char* kFloor = R"({ "name": "Floor", "components": [ { "type": "BoxCollider", "size": [40, 0.2, 40], "center": [0, -0.1, 0] } ] },)";

// A world over the shipped content and one scene of the test's, stepped on the fixed
// clock; `frame` runs one frame with `feed` at its Input point.
struct ClownWorld {
    World world;
    double step;
    Clown* clown = nullptr;
    Object* body = nullptr;

    ClownWorld(const std::string& name, const std::string& scene, double fps = 60) : step(1.0 / fps) {
        world.setLogToStderr(false);
        Content& content = shippedContentWith(name, scene.c_str());
        world.setSceneSource(&content);
        installServices(world);
        std::vector<std::string> errors;
        EXPECT_TRUE(world.loadSceneNow(content.sceneIndex(name), errors)) << joinedLines(errors);
        clown = &componentAt<Clown>(world, "Clown");
        body = &objectAt(world, "Clown");
    }
    Input& input() { return *world.service<Input>(); }
    RigidBody& rb() { return *clown->rigidbo; }
    AnimationController& anim() { return *clown->anim; }
    void frame(const std::function<void(Input&)>& feed = {}) {
        world.setInputHandler([&] {
            if (feed) feed(input());
        });
        world.step(step);
        world.setInputHandler(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
};

}  // namespace

// Floating without gravity 0.02 m above a thin post far above the floor: the post grounds
// the clown only under a probe spot, and the spots lie in world axes whatever its yaw.
TEST(Clown, APostUnderAnyProbeSpotGroundsItAndTheSpotsDoNotTurnWithIt) {
    ClownWorld w("ClownPost", clownScene(R"(
      { "name": "Post", "position": [0, 0.93, 0], "components": [ { "type": "BoxCollider", "size": [0.03, 0.1, 0.03] } ] },)",
                                         false, {0, 1, 0}));
    Object& post = objectAt(w.world, "Post");
    struct Case {
        const char* what;
        float x, z;     // the post's place, m from the clown in world axes
        float yaw;      // degrees, the clown's
        bool grounded;
    };
    const Case cases[] = {
        {"probe 1", 0.1f, 0.1f, 0, true},
        {"probe 2", 0.1f, -0.1f, 0, true},
        {"probe 3", 0, 0, 0, true},
        {"probe 4", -0.1f, -0.1f, 0, true},
        {"probe 5", -0.1f, 0.1f, 0, true},
        {"probe 1 with the clown turned 45", 0.1f, 0.1f, 45, true},
        {"probe 1 with the clown turned 90", 0.1f, 0.1f, 90, true},
        {"between probes 1 and 2", 0.1f, 0, 0, false},
        {"where probe 1 would be had it turned 45", 0, 0.1414f, 45, false},
        {"out of reach", 0.5f, 0.5f, 0, false},
    };
    for (const Case& c : cases) {
        w.body->setEulerAngles({0, c.yaw, 0});
        post.setPosition({c.x, 0.93f, c.z});  // its top 0.02 below the clown's foot
        w.frame();
        EXPECT_EQ(w.clown->grounded, c.grounded) << c.what;
        EXPECT_EQ(w.anim().getBool("gr"), c.grounded) << c.what;
    }
}

// Nothing under any probe: "gr" off, a velocity set beforehand kept, and a press of Jump
// gives no "jump".
TEST(Clown, WithNoGroundTheVelocityIsLeftAloneAndJumpStaysOff) {
    ClownWorld w("ClownAir", clownScene("", false, {0, 5, 0}));
    w.frame();
    ASSERT_FALSE(w.clown->grounded);
    w.frame([&](Input& in) {
        w.rb().setVelocity({1, 0, 0.5f});
        in.setAxis("Vertical", 1);
        in.pressButton("Jump");
    });
    EXPECT_FALSE(w.anim().getBool("gr"));
    EXPECT_FALSE(w.anim().getBool("jump"));
    EXPECT_EQ(w.rb().velocity(), (Vec3{1, 0, 0.5f}));
}

// The run blend moves 0.025 a frame in 32-bit steps: forty of them from 0 fall just short
// of 1, the forty-first is held at 1; the way down ends at exactly 0.
TEST(Clown, LeftShiftRampsTheRunBlendFrameByFrame) {
    ClownWorld w("ClownRun", clownScene(kFloor, true, {0, 0, 0}));
    w.frame();
    for (int i = 1; i <= 40; ++i) w.frame([](Input& in) { in.setKey(Key::LeftShift, true); });
    EXPECT_EQ(w.clown->run, 0.99999958f);
    w.frame();
    EXPECT_EQ(w.clown->run, 1.0f);
    w.frames(20);
    EXPECT_EQ(w.clown->run, 1.0f);
    EXPECT_EQ(w.anim().getFloat("run"), 1.0f);

    w.frame([](Input& in) { in.setKey(Key::LeftShift, false); });
    w.frames(39);
    EXPECT_GT(w.clown->run, 0.0f);
    w.frame();
    EXPECT_EQ(w.clown->run, 0.0f);
    w.frames(5);
    EXPECT_EQ(w.clown->run, 0.0f);
}

TEST(Clown, JumpIsOnOnlyInTheFrameTheButtonGoesDown) {
    ClownWorld w("ClownPress", clownScene(kFloor, true, {0, 0, 0}));
    w.frames(2);
    ASSERT_TRUE(w.clown->grounded);
    w.frame([](Input& in) { in.setButton("Jump", true); });
    EXPECT_TRUE(w.anim().getBool("jump"));
    w.frame();  // still held
    EXPECT_FALSE(w.anim().getBool("jump"));
}

// The kick in the take-off event's frame: jumpforce up less that frame's gravity, and
// 2 m/s forward at full run on top of the ground speed; standing, nothing forward.
TEST(Clown, AJumpAtFullRunAddsTwoMetresASecondForwardAndStandingNothing) {
    for (bool running : {true, false}) {
        ClownWorld w(running ? "ClownKickRun" : "ClownKickStand", clownScene(kFloor, true, {0, 0, 0}));
        w.frame([&](Input& in) {
            in.setKey(Key::LeftShift, running);
            in.setAxis("Vertical", running ? 1.0f : 0.0f);
        });
        w.frames(60);
        ASSERT_EQ(w.clown->run, running ? 1.0f : 0.0f);
        w.frame([](Input& in) { in.pressButton("Jump"); });
        // The ground speed the event frame starts from: the controller's, as the frame
        // before left it (the Jump state's speed over "walk": 2 m/s walking forward).
        float ground = 0;
        for (int i = 0; i < 20 && w.rb().velocity().y < 1; ++i) {
            ground = w.anim().getFloat("speed");
            w.frame();
        }
        EXPECT_EQ(ground, running ? 2.0f : 0.0f);
        const Vec3 after = w.rb().velocity();
        const float g = 9.81f / 60;
        EXPECT_NEAR(after.y, 5 - g, 0.02) << (running ? "running" : "standing");
        EXPECT_NEAR(after.z - ground, running ? 2.0f : 0.0f, 0.02) << (running ? "running" : "standing");
        EXPECT_NEAR(after.x, 0, 1e-4);
    }
}

// At 144 frames a second a 5 m/s kick lifts the body 0.035 m in its first frame, within
// the probes' reach: the ground speed must not wipe it out.
TEST(Clown, AJumpLeavesTheGroundAndLandsAt60And144FramesASecond) {
    for (double fps : {60.0, 144.0}) {
        ClownWorld w("ClownJump" + std::to_string(int(fps)), clownScene(kFloor, true, {0, 0, 0}), fps);
        w.frames(5);
        w.frame([](Input& in) { in.pressButton("Jump"); });
        float top = 0;
        bool left = false, landed = false;
        for (int i = 0; i < int(2 * fps) && !landed; ++i) {
            w.frame();
            top = std::max(top, w.body->position().y);
            left = left || !w.clown->grounded;
            landed = left && w.clown->grounded;
        }
        EXPECT_TRUE(left) << fps << " fps";
        EXPECT_TRUE(landed) << fps << " fps";
        EXPECT_NEAR(top, 25 / (2 * 9.81), 0.1) << fps << " fps";  // v^2 / 2g
        w.frames(int(0.5 * fps));
        EXPECT_EQ(w.anim().stateName(), "Idle") << fps << " fps";
        EXPECT_NEAR(w.body->position().y, 0, 0.05) << fps << " fps";
    }
}

TEST(Clown, StandingItIsGroundedInEveryFrame) {
    ClownWorld w("ClownStand", clownScene(kFloor, true, {0, 0, 0}));
    int grounded = 0;
    for (int i = 0; i < 600; ++i) {
        w.frame();
        grounded += w.clown->grounded;
    }
    EXPECT_EQ(grounded, 600);
    EXPECT_NEAR(w.body->position().y, 0, 0.05);
}
