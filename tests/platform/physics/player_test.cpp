// The first-person controller: walking, walls, steps and stairs, slopes, falling,
// look, the controls gate, the catch's kinematic freeze, teleports and contacts.
#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/input/input.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/rigid_body.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ph::test {
namespace {

constexpr float kStand = 0.9f;  // m: the pivot's height on a floor at 0

// The floor, the player at `at` facing +z, a "Controls" object, and `extra` objects.
std::string playerScene(std::vector<std::string> extra = {}, Vec3 at = {0, kStand, 0},
                        const std::string& playerComponents = "") {
    // `playerComponents` is added right after the recorder, so it must start with a comma when it
    // isn't empty. The eyes sit 0.7 m above the pivot and hold the main camera, which takes the
    // pitch of the look.
    std::vector<std::string> objs = {
        object("Floor", {0, -0.5f, 0}, box({60, 1, 60})),
        "{ \"name\": \"Controls\" }",
        "{ \"name\": \"Player\", \"tag\": \"Player\", \"position\": [" + std::to_string(at.x) + ", " + std::to_string(at.y) +
            ", " + std::to_string(at.z) + "], \"components\": [ { \"type\": \"FirstPersonController\", \"controls\": \"Controls\" }, " +
            kRecorder + playerComponents +
            " ], \"children\": [ { \"name\": \"Eyes\", \"tag\": \"MainCamera\", \"position\": [0, 0.7, 0], "
            "\"components\": [ { \"type\": \"Camera\" } ] } ] }",
    };
    for (auto& e : extra) objs.push_back(e);
    std::string text = "{ \"objects\": [";
    // The separator goes in front of each object but the first, so the list never ends in a comma.
    for (size_t i = 0; i < objs.size(); ++i) text += (i ? ",\n" : "\n") + objs[i];
    return text + "] }";
}

// A loaded scene with shortcuts to its player. The scene must stay the first member: the two
// references after it are bound to objects inside it, and members are initialised in the order
// they are declared. The constructor uses up frame 1, so the first frame a test steps is frame 2,
// which the frame numbers in the tests below rely on.
struct Player {
    PhysicsScene s;
    FirstPersonController& fpc;
    Object& body;
    explicit Player(const std::string& scene)
        : s(scene), fpc(s.get<FirstPersonController>("Player")), body(s.obj("Player")) {
        s.frames(1);  // settle onto the floor
        gContacts.clear();
    }
    // Holds the input for the given number of frames at 1/60 s each, then lets go, so frames
    // stepped afterwards see no move. A test that needs the input to stay on sets it on the
    // controller directly.
    void walk(Vec2 move, int frames) {
        fpc.input().setMove(move);
        s.frames(frames);
        fpc.input().setMove({});
    }
    Vec3 at() const { return body.position(); }
};

// Sixty frames are one second, so the distance covered equals the walk speed as a number, and 30
// frames give half of it. The position after release is compared exactly: any leftover drift
// fails.
TEST(Player, WalksAtItsSpeedOnFlatGroundWithNoMomentum) {
    Player p(playerScene());
    EXPECT_TRUE(p.fpc.isGrounded());
    p.walk({0, 1}, 60);
    EXPECT_NEAR(p.at().z, p.fpc.walkSpeed, 0.01f);
    EXPECT_NEAR(p.at().y, kStand, 0.01f);
    EXPECT_NEAR(p.at().x, 0, 1e-4f);
    const Vec3 stop = p.at();
    p.s.frames(1);  // released: stands at once
    EXPECT_EQ(p.at(), stop);
    p.walk({1, 0}, 30);  // strafes right: +x for a player facing +z
    EXPECT_NEAR(p.at().x, p.fpc.walkSpeed / 2, 0.01f);
    EXPECT_NEAR(p.at().z, stop.z, 1e-3f);
}

// The wall is 0.2 m thick and centred on z = 2, so its near face is at 1.9. With a capsule radius
// of 0.3 the player's centre stops at 1.6.
TEST(Player, WallsStopItAndItSlidesAlongThem) {
    const std::string wall = object("Wall", {0, 1.5f, 2}, box({20, 3, 0.2f}));
    {
        Player p(playerScene({wall}));
        p.walk({0, 1}, 120);
        EXPECT_NEAR(p.at().z, 2 - 0.1f - 0.3f, 0.01f) << "the capsule's front against the wall's face";
        EXPECT_LT(p.at().z, 1.6f);
    }
    {
        Player p(playerScene({wall}));
        // The input has length 1, split evenly between forward and right. Without the wall, z
        // would pass 1.6; with it, the sideways part must still carry the player more than 2 m
        // along x.
        p.walk({0.7071f, 0.7071f}, 60);
        EXPECT_LT(p.at().z, 1.6f);
        EXPECT_GT(p.at().x, 2.0f) << "it slid along the wall";
    }
    {
        // Walking fast into a thin wall from close by: never through it.
        Player p(playerScene({object("Thin", {0, 1.5f, 0.5f}, box({20, 3, 0.02f}))}));
        // At 50 m/s one frame covers about 0.83 m, more than the 0.5 m to a wall only 0.02 m
        // thick. Testing for overlap at the end of each move alone would miss it, so this needs
        // the path itself to be checked.
        p.fpc.walkSpeed = 50;
        p.walk({0, 1}, 30);
        EXPECT_LT(p.at().z, 0.5f);
    }
}

TEST(Player, AStaticMovedOntoItPushesItOut) {
    // A door swung into the player by its clip: the player ends beside it, not inside.
    Player p(playerScene({object("Door", {0, 1, 3}, box({2, 2, 0.1f}))}));
    // Puts the door's slab at z 0.15 to 0.25, inside the capsule, which reaches from -0.3 to 0.3.
    p.s.obj("Door").setPosition({0, 1, 0.2f});
    p.s.frames(2);
    // Half the door's thickness plus the capsule's radius. The absolute value accepts either side,
    // as which way the player is pushed isn't part of the rule.
    EXPECT_GE(std::fabs(p.at().z - 0.2f), 0.05f + 0.3f - 1e-3f);
    RayHit h;
    EXPECT_FALSE(p.s.physics().raycast(p.at(), Vec3{0, 0, 1}, 0.1f, h) && h.object->name() == "Door");
}

TEST(Player, ClimbsStepsAndStairsButNotWhatIsTooHigh) {
    // `count` steps from z = 1 up toward +z; the last one is a 20 m landing.
    auto stairs = [](int count, float rise, float tread) {
        // Each step is a solid box standing on the floor, so there are no gaps under the treads.
        // For 6 steps of 0.2 by 0.3, the last has its top at 1.2 and its front at 1 + 5 x 0.3 =
        // 2.5, and runs 20 m on from there. With a count of 1 the only step is the landing, so the
        // tread has no effect.
        std::vector<std::string> steps;
        for (int i = 0; i < count; ++i) {
            const float top = rise * float(i + 1);
            const float depth = i + 1 == count ? 20 : tread;
            const float front = 1 + tread * float(i);
            steps.push_back(object("Step" + std::to_string(i), {0, top / 2, front + depth / 2}, box({3, top, depth})));
        }
        return steps;
    };
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        float topY;  // the pivot's height at the end; < 0: stays below
        float pastZ;
    } cases[] = {
        {"a staircase of 0.2 m steps", stairs(6, 0.2f, 0.3f), 1.2f + kStand, 4},
        {"a staircase of 0.3 m steps", stairs(4, 0.3f, 0.25f), 1.2f + kStand, 4},
        {"a 0.3 m step", stairs(1, 0.3f, 2), 0.3f + kStand, 4},
        {"a 0.45 m block", stairs(1, 0.45f, 2), -1, 0},
    };
    for (const Case& c : cases) {
        Player p(playerScene(c.objects));
        // 150 frames are 2.5 s, time enough to cross the stairs and stop on the 20 m landing
        // instead of past its end.
        p.walk({0, 1}, 150);
        // The block that is too high must neither lift the player nor let it past the front face
        // at z = 1. pastZ isn't used for this case.
        if (c.topY < 0) {
            EXPECT_NEAR(p.at().y, kStand, 0.01f) << c.what;
            EXPECT_LT(p.at().z, 1.0f) << c.what;
        } else {
            EXPECT_NEAR(p.at().y, c.topY, 0.02f) << c.what;
            EXPECT_GT(p.at().z, c.pastZ) << c.what;
            EXPECT_TRUE(p.fpc.isGrounded()) << c.what;
        }
    }
}

TEST(Player, WalksUpRampsWithinItsSlopeLimitOnly) {
    // A 4 m long ramp starting at z = 1, tilted up toward +z.
    auto ramp = [](float degrees) {
        const float rad = degrees * 3.14159265f / 180;
        const float len = 4;
        const Vec3 centre{0, std::sin(rad) * len / 2 - 0.05f, 1 + std::cos(rad) * len / 2};
        return object("Ramp", centre, box({3, 0.1f, len}), "\"rotation\": [" + std::to_string(-degrees) + ", 0, 0]");
    };
    {
        Player p(playerScene({ramp(30)}));
        p.walk({0, 1}, 90);
        EXPECT_GT(p.at().y, kStand + 0.8f) << "walked up a 30 degree ramp";
    }
    {
        Player p(playerScene({ramp(60)}));
        p.walk({0, 1}, 90);
        EXPECT_LT(p.at().y, kStand + 0.35f) << "a 60 degree ramp is a wall";
    }
    // The faces between the 45 degree limit and 60.
    for (float degrees : {50.0f, 55.0f}) {
        Player p(playerScene({ramp(degrees)}));
        p.walk({0, 1}, 150);
        EXPECT_LT(p.at().y, kStand + 0.35f) << degrees << " degrees: no higher than a step";
        EXPECT_LT(p.at().z, 1.0f) << degrees << " degrees: held at its foot";
    }
}

// The player starts 5 m above its standing height with nothing beneath it, so it is still in the
// air after the constructor's one frame. 90 frames allow 1.5 s for the fall and the landing.
TEST(Player, FallsOffAnEdgeUnderGravity) {
    Player p(playerScene({}, {0, 5 + kStand, 0}));
    EXPECT_FALSE(p.fpc.isGrounded());
    p.s.frames(90);
    EXPECT_NEAR(p.at().y, kStand, 0.01f);
    EXPECT_TRUE(p.fpc.isGrounded());
}

TEST(Player, FallsWithTheFullGravityFrameByFrame) {
    // Each frame the fall speed gains 9.81 m/s² × 1/60 s, then it moves by it: after n
    // frames it has dropped 9.81 / 3600 × n (n + 1) / 2 m.
    Player p(playerScene({}, {0, 20, 0}));  // one frame already
    struct Row {
        int frame;
        float y;  // m
    } rows[] = {{1, 19.997275f}, {10, 19.850125f}, {30, 18.732875f}, {60, 15.0135f}};
    int at = 1;
    for (const Row& r : rows) {
        p.s.frames(r.frame - at);
        at = r.frame;
        EXPECT_NEAR(p.at().y, r.y, 1e-3f) << "frame " << r.frame;
    }
}

TEST(Player, NoStepUpWhileInTheAir) {
    // Falling past a 1 m ledge whose top is 0.4 m above its feet, walking into it: over
    // the capsule's round bottom (radius 0.3 m) but within the step offset (0.5 m). It
    // falls down the face to the floor.
    Player p(playerScene({object("Ledge", {0, 0.5f, 2}, box({4, 1, 2}))}, {0, 0.6f + kStand, 0.55f}));
    p.fpc.stepOffset = 0.5f;
    ASSERT_FALSE(p.fpc.isGrounded());
    p.walk({0, 1}, 60);
    EXPECT_NEAR(p.at().y, kStand, 0.01f) << "on the floor, not the ledge";
    EXPECT_LT(p.at().z, 1.0f - 0.3f + 0.01f);
}

TEST(Player, StaysPutWhileControlsAreOffOrAKinematicBodyHoldsIt) {
    {
        Player p(playerScene());
        // The controller's "controls" key names this object, and input applies only while it is
        // active. Look and move are both given here, and neither may have an effect.
        p.s.obj("Controls").setActive(false);
        p.fpc.input().addLook({30, 10});
        p.walk({0, 1}, 30);
        EXPECT_NEAR(p.at().z, 0, 1e-5f);
        EXPECT_NEAR(p.body.rotation().eulerDegrees().y, 0, 1e-3f);
        p.s.obj("Controls").setActive(true);
        p.walk({0, 1}, 30);
        EXPECT_GT(p.at().z, 1.0f) << "input applies again";
    }
    {
        // The catch: a kinematic RigidBody freezes it, in the air too.
        Player p(playerScene({}, {0, 3, 0}, ", { \"type\": \"RigidBody\", \"isKinematic\": true }"));
        p.walk({0, 1}, 30);
        // Compared exactly, height included: frozen means that gravity doesn't act either, even in
        // the constructor's frame.
        EXPECT_EQ(p.at(), (Vec3{0, 3, 0}));
        // Clearing the flag is enough to hand movement back; within the next second the player
        // both lands and walks.
        p.s.get<RigidBody>("Player").isKinematic = false;  // the retry
        p.walk({0, 1}, 60);
        EXPECT_NEAR(p.at().y, kStand, 0.01f);
        EXPECT_GT(p.at().z, 0.5f);
        EXPECT_EQ(p.s.physics().bodyCount(), 0u) << "the player's RigidBody is the controller's, not a second body";
    }
    {
        // Switched off, it neither moves nor falls.
        Player p(playerScene({}, {0, 3, 0}));
        p.body.setActive(false);
        p.s.frames(30);
        p.body.setActive(true);
        // The player was active for the constructor's frame and may have dropped a little, hence
        // the tolerance. Half a second of falling would take it far beyond 0.2 m.
        EXPECT_NEAR(p.at().y, 3, 0.2f);
    }
}

// Look must work while time stands still, and walking must not.
TEST(Player, LookTurnsBodyAndCameraUnscaledWalkingStopsAtScaleZero) {
    Player p(playerScene());
    Object& eyes = p.s.obj("Eyes");
    p.s.world.setTimeScale(0);
    p.fpc.input().addLook({90, 20});  // right, and up
    // Set directly and not through walk(), so the move is still held when the time scale goes back
    // to 1 below.
    p.fpc.input().setMove({0, 1});
    p.s.frames(1);
    EXPECT_NEAR(p.body.forward().x, 1, 1e-4f) << "positive yaw turns +z toward +x";
    EXPECT_NEAR(eyes.forward().y, std::sin(20 * 3.14159265f / 180), 1e-4f) << "positive pitch looks up";
    EXPECT_NEAR(p.body.up().y, 1, 1e-5f) << "the body stays level";
    EXPECT_EQ(p.at(), (Vec3{0, p.at().y, 0})) << "no walking at time scale 0";
    // The pitch was already 20 degrees, so this asks for 220 in total and is held at 85.
    p.fpc.input().addLook({0, 200});
    p.s.frames(1);
    EXPECT_NEAR(eyes.forward().y, std::sin(85 * 3.14159265f / 180), 1e-4f) << "clamped to 85 degrees";
    p.s.world.setTimeScale(1);
    // Six frames are 0.1 s of walking. The body was turned by 90 degrees, so forward is now +x.
    p.s.frames(6);
    EXPECT_NEAR(p.at().x, p.fpc.walkSpeed * 0.1f, 0.01f) << "walks the way the body faces";
}

TEST(Player, TheInputServicesAxesAndLookDriveIt) {
    Player p(playerScene());
    Input& in = *p.s.world.service<Input>();
    // As the window feeds it: keys held on the axes, the mouse's turn in one frame.
    p.s.world.setInputHandler([&] {
        // The axis is set again in each frame, but the look only in frame 2, the first one after
        // the constructor. Added every frame, the 90 degrees would pile up and the player would
        // walk in circles.
        in.setAxis("Vertical", 1);
        if (p.s.world.time().frame == 2) in.addLook({90, 0});
    });
    p.s.frames(30);
    EXPECT_NEAR(p.body.forward().x, 1, 1e-4f) << "turned once, by the frame's mouse look";
    EXPECT_GT(p.at().x, 1.5f) << "walked on the axis, the way it faces";
    // The handler still holds the axis at 1, so the two sources add up to 2 before the cap. An
    // uncapped sum would double the speed.
    p.fpc.input().setMove({0, 1});
    p.s.frames(1);
    EXPECT_NEAR(length(p.fpc.velocity()), p.fpc.walkSpeed, 1e-3f) << "its own move and the axes together are capped at 1";
}

// lookAt tilts the whole body toward a point about 2 m higher, and the eyes tilt with it as its
// child. Once input is back, the body may keep only the yaw, and the pitch has to move to the eyes
// without a jump in the view.
TEST(Player, AWrittenRotationIsAdoptedAndLevelledWhenInputApplies) {
    Player p(playerScene({object("Teacher", {5, 3, 5}, "")}));
    Object& eyes = p.s.obj("Eyes");
    p.s.obj("Controls").setActive(false);
    p.body.lookAt(p.s.obj("Teacher").position());  // the caught player faces the teacher
    p.s.frames(2);
    // Taken while the body is still tilted, as the reference for the view after levelling.
    const Vec3 view = eyes.forward();
    EXPECT_GT(view.y, 0.1f) << "kept as written while input is off";
    p.s.obj("Controls").setActive(true);
    p.s.frames(1);
    EXPECT_NEAR(p.body.up().y, 1, 1e-5f) << "levelled";
    EXPECT_NEAR(eyes.forward().x, view.x, 1e-4f);
    EXPECT_NEAR(eyes.forward().y, view.y, 1e-4f) << "the pitch went to the camera";
}

// The ray starts at z = -3 and meets the capsule's surface at -0.3, which gives the distance of
// 2.7. The hit's collider is the controller itself, as it is its own capsule.
TEST(Player, ItsCapsuleIsThePlayersCollider) {
    Player p(playerScene({object("Zone", {0, 1, 3}, box({2, 2, 2}, true) + ", " + kRecorder)}));
    RayHit h;
    ASSERT_TRUE(p.s.physics().raycast(Vec3{0, 1, -3}, Vec3{0, 0, 1}, 5, h));
    EXPECT_EQ(h.collider, &p.fpc);
    EXPECT_EQ(h.object->tag(), "Player");
    EXPECT_NEAR(h.distance, 2.7f, 1e-4f);
    // Layer 2 hides the player from a ray cast with the default mask. The walk below still gets
    // its trigger callbacks, so the change affects the ray and not the zone.
    p.body.setLayer(2);
    EXPECT_FALSE(p.s.physics().raycast(Vec3{0, 1, -3}, Vec3{0, 0, 1}, 5, h)) << "its object's layer counts";
    p.walk({0, 1}, 40);
    ASSERT_GE(gContacts.size(), 2u);
    // Searching backward from position 0 can only match at the start, so this is a prefix test.
    // The frame number after the @ is left open.
    EXPECT_EQ(gContacts[0].rfind("Player: trigger enter Zone @", 0), 0u) << "callbacks name the capsule";
    EXPECT_EQ(gContacts[1].rfind("Zone: trigger enter Player @", 0), 0u);
}

TEST(Player, ATeleportMovesTheCapsuleAtOnceAndVolumesReportInThatFramesStep) {
    Player p(playerScene({object("Zone", {10, 1, 0}, box({2, 2, 2}, true) + ", " + kRecorder)}));
    // The handler moves the player while a frame is under way, and the log must carry that same
    // frame's number for both the enter and the exit.
    p.s.world.setInputHandler([&] {
        if (p.s.world.time().frame == 4) p.body.setPosition({10, kStand, 0});
        if (p.s.world.time().frame == 8) p.body.setPosition({0, kStand, 0});
    });
    RayHit h;
    p.s.frames(2);  // frames 2, 3
    // The zone already stands on this ray's path, so an empty name also shows that the default
    // mask passes through triggers.
    EXPECT_EQ(p.s.hitName({10, 1, -3}, {0, 0, 1}, 5), "");
    p.s.frames(1);  // 4
    EXPECT_EQ(p.s.hitName({10, 0.5f, -3}, {0, 0, 1}, 5, LayerMask::all()), "Player") << "the capsule is there at once";
    p.s.frames(5);  // 5 to 8
    // The whole log is compared, so extra callbacks fail the test too. For each event the player's
    // line comes before the zone's.
    EXPECT_EQ(gContacts, (ContactLog{"Player: trigger enter Zone @4", "Zone: trigger enter Player @4",
                                     "Player: trigger exit Zone @8", "Zone: trigger exit Player @8"}));
}

TEST(Player, KinematicBodiesTouchItWithinItsSkinAndDoNotPushIt) {
    const std::string teacher =
        object("Teacher", {0, 1, 2}, "{ \"type\": \"RigidBody\", \"isKinematic\": true }, "
                                     "{ \"type\": \"CapsuleCollider\", \"radius\": 0.3, \"height\": 1.8 }, " + std::string(kRecorder));
    auto contacts = [] {
        ContactLog out;
        // Standing on the floor logs contacts of its own, and these tests are about the teacher
        // alone.
        for (auto& l : gContacts)
            if (l.find("Floor") == std::string::npos && l.find("contact") != std::string::npos) out.push_back(l);
        return out;
    };
    {
        // Walking into the teacher: blocked, one enter to both.
        Player p(playerScene({teacher}));
        p.walk({0, 1}, 60);
        // Both capsules have a radius of 0.3, so their centres stay 0.6 apart.
        EXPECT_NEAR(p.at().z, 2 - 0.6f, 0.01f);
        const ContactLog log = contacts();
        ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(gContacts);
        // The first 30 characters end just before the @, so the frame number isn't compared.
        EXPECT_EQ(log[0].substr(0, 30), "Player: contact enter Teacher ");
        EXPECT_EQ(log[1].substr(0, 30), "Teacher: contact enter Player ");
    }
    {
        // The teacher walks into the standing player: one enter to both, no push.
        Player p(playerScene({teacher}));
        Object& t = p.s.obj("Teacher");
        p.s.world.setInputHandler([&] {
            // Walks 0.05 m per frame from z = 2 and stops near 0.5, closer than the 0.6 at which
            // the capsules touch. The remaining frames hold that overlap, which must neither push
            // the player nor log a second enter.
            if (t.position().z > 0.5f) t.setPosition(t.position() + Vec3{0, 0, -0.05f});
        });
        p.s.frames(60);
        EXPECT_NEAR(p.at().z, 0, 1e-4f);
        const ContactLog log = contacts();
        ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(gContacts);
        EXPECT_EQ(log[0].substr(0, 30), "Player: contact enter Teacher ");
        EXPECT_EQ(log[1].substr(0, 30), "Teacher: contact enter Player ");
    }
}

}  // namespace
}  // namespace ph::test
