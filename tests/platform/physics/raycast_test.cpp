// Rays: the nearest hit and what it reports, layer masks, triggers, origins inside a
// collider, and colliders that stop or start taking part.
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ph::test {
namespace {

// Two walls across the +z axis: Near at z = 5 (layer 8), Far at z = 10 (layer 9).
std::string twoWalls(const std::string& nearMore = "\"layer\": 8", const std::string& nearBox = box({4, 4, 0.2f})) {
    // Both walls are 0.2 m thick and centred on their objects, so a ray from the origin along +z
    // meets them at 4.9 and 9.9. The two arguments replace Near's settings alone, and the second
    // can't be given without the first: a test that wants another box has to spell out the layer
    // again.
    return sceneOf({object("Near", {0, 0, 5}, nearBox, nearMore), object("Far", {0, 0, 10}, box({4, 4, 0.2f}), "\"layer\": 9")});
}

TEST(Raycast, NearestHitReportsColliderPointNormalAndDistance) {
    PhysicsScene s(twoWalls());
    RayHit h;
    // Counted in multiples of this direction, whose length is 2, the hit would be at 2.45. The 4.9
    // expected below holds the distance to metres.
    ASSERT_TRUE(s.physics().raycast(Vec3{0.5f, 1, 0}, Vec3{0, 0, 2}, 20, h));  // the direction need not be unit
    EXPECT_EQ(h.object->name(), "Near");
    EXPECT_EQ(h.collider, s.obj("Near").getComponent<BoxCollider>());
    EXPECT_NEAR(h.distance, 4.9f, 1e-4f);
    EXPECT_NEAR(h.point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(h.point.z, 4.9f, 1e-4f);
    // The normal is that of the face the ray enters, so it points back against the ray's +z.
    EXPECT_NEAR(h.normal.z, -1, 1e-4f);
}

TEST(Raycast, LengthAndMaskDecideWhatIsHit) {
    struct Case {
        const char* what;
        // The first two lengths lie on either side of Near's face at 4.9: 4.8 stops short and 4.95
        // goes just past it. The other rows use 20, which reaches both walls, so that the mask
        // alone decides.
        float length;
        LayerMask mask;
        const char* hit;
    } cases[] = {
        {"short of the first wall", 4.8f, kDefaultRaycastLayers, ""},
        {"just reaching the first wall", 4.95f, kDefaultRaycastLayers, "Near"},
        {"the first wall's layer masked out", 20, LayerMask::allBut({8}), "Far"},
        {"only the far wall's layer", 20, LayerMask::of({9}), "Far"},
        {"a layer neither wall is on", 20, LayerMask::of({3}), ""},
        {"both layers", 20, LayerMask::of({8, 9}), "Near"},
    };
    PhysicsScene s(twoWalls());
    for (const Case& c : cases) EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, c.length, c.mask), c.hit) << c.what;
}

TEST(Raycast, TheNearerColliderWinsWhenAFartherOnesBoundsReachTheFirstLeg) {
    // A long wall on the diagonal x = z - 10: its bounds hold the ray's first 4 m, the
    // ray meets it only at z = 10. The crate at z = 6 lies in the second leg.
    PhysicsScene s(sceneOf({object("Diagonal", {-2.5f, 0, 7.5f}, box({0.2f, 4, 21.2f}), "\"rotation\": [0, 45, 0]"),
                            object("Crate", {0, 0, 6}, box({1, 1, 0.2f}))}));
    // The ray starts within the wall's bounds, so a search that stopped at the first leg with a
    // candidate could answer Diagonal at about 9.86. The crate's face, at 6 - 0.1 = 5.9, has to
    // win.
    RayHit h;
    ASSERT_TRUE(s.physics().raycast({0, 0, 0}, {0, 0, 1}, 20, h));
    EXPECT_EQ(h.object->name(), "Crate");
    EXPECT_NEAR(h.distance, 5.9f, 1e-4f);
    // Alone, the wall is hit where the ray meets it, three legs on.
    s.obj("Crate").setActive(false);
    ASSERT_TRUE(s.physics().raycast({0, 0, 0}, {0, 0, 1}, 20, h));
    EXPECT_EQ(h.object->name(), "Diagonal");
    // Half the wall's thickness is 0.1 m, and the ray crosses it at 45°, so it takes up 0.1 * √2 =
    // 0.141 m of the ray: the hit is at about 9.859.
    EXPECT_NEAR(h.distance, 10 - 0.1f * 1.41421f, 1e-3f);
    // At x = 2 the wall's middle is at z = 12, so its face is about 31.9 m from this origin. Its
    // bounds begin near z = -0.07, only about 19.9 m along, and the search must go on past the leg
    // that first finds them.
    EXPECT_EQ(s.hitName({2, 0, -20}, {0, 0, 1}, 60), "Diagonal") << "met in the fourth leg, its bounds in the third";
}

TEST(Raycast, DefaultMaskSkipsLayerTwo) {
    PhysicsScene s(twoWalls("\"layer\": 2"));
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, 20), "Far");
    // The same ray with a mask of all layers shows that Near can be hit there, and that the
    // default mask alone let the ray through.
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, 20, LayerMask::all()), "Near");
}

TEST(Raycast, TriggersOnlyWhenTheGlobalSettingSaysSo) {
    PhysicsScene s(twoWalls("\"layer\": 8", box({4, 4, 0.2f}, true)));
    // The scene loads with the setting off, and the first query depends on that default.
    EXPECT_FALSE(s.physics().queriesHitTriggers());
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, 20), "Far");
    // The setting takes effect on the next query, with no frame run and no collider rebuilt.
    s.physics().setQueriesHitTriggers(true);
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, 20), "Near");
}

TEST(Raycast, ColliderHoldingTheOriginIsNotHit) {
    // Each shape holds the origin; the wall behind is what the ray meets.
    const std::string shapes[] = {
        box({2, 2, 2}),
        "{ \"type\": \"SphereCollider\", \"radius\": 1 }",
        "{ \"type\": \"CapsuleCollider\", \"radius\": 0.5, \"height\": 3, \"axis\": \"Z\" }",
        "{ \"type\": \"Collider\" }",
    };
    for (const std::string& shape : shapes) {
        // The object stands 0.2 m ahead of the ray's origin, so the origin is inside each shape
        // but not at its centre, where a special case could hide a mistake. A far side counted as
        // a hit would give Around instead of Wall.
        PhysicsScene s(sceneOf({object("Around", {0, 0, 0.2f}, shape), object("Wall", {0, 0, 8}, box({4, 4, 0.2f}))}));
        EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, 20), "Wall") << shape;
        // From outside, the same shape is hit.
        EXPECT_EQ(s.hitName({0, 0, -3}, {0, 0, 1}, 20), "Around") << shape;
    }
}

TEST(Raycast, ShapesTakeTheirObjectsRotationScaleAndCentre) {
    struct Case {
        const char* what;
        std::string object;
        Vec3 from, dir;
        // Distances follow from half sizes. The box scaled to 2 m along x is met at 5 - 1 = 4. The
        // capsule 1.8 m high is met from above at 5 - 0.9 = 4.1. Off its axis by 0.18, the cap's
        // sphere is centred at y = 0.6 and its surface is √(0.09 - 0.0324) = 0.24 higher, at 0.84,
        // which gives 4.16.
        float distance;  // -1: no hit
    } cases[] = {
        {"a box scaled 2x along x", object("B", {0, 0, 0}, box({1, 1, 1}), "\"scale\": [2, 1, 1]"), {-5, 0, 0}, {1, 0, 0}, 4},
        {"a box turned 90 about y", object("B", {0, 0, 0}, box({4, 1, 1}), "\"rotation\": [0, 90, 0]"), {0, 0, -5}, {0, 0, 1}, 3},
        {"a centre offset", object("B", {0, 0, 0}, "{ \"type\": \"BoxCollider\", \"center\": [0, 0, 2] }"), {0, 0, -5}, {0, 0, 1}, 6.5f},
        {"a sphere", object("B", {0, 1, 0}, "{ \"type\": \"SphereCollider\", \"radius\": 0.25 }"), {0, 1, -5}, {0, 0, 1}, 4.75f},
        {"a capsule along y, from above", object("B", {0, 0, 0}, "{ \"type\": \"CapsuleCollider\", \"radius\": 0.3, \"height\": 1.8 }"), {0, 5, 0}, {0, -1, 0}, 4.1f},
        {"a capsule along y, from the side", object("B", {0, 0, 0}, "{ \"type\": \"CapsuleCollider\", \"radius\": 0.3, \"height\": 1.8 }"), {-5, 0, 0}, {1, 0, 0}, 4.7f},
        {"a parent's offset", "{ \"name\": \"P\", \"position\": [0, 0, 3], \"children\": [" + object("B", {0, 0, 1}, box({1, 1, 1})) + "] }", {0, 0, 0}, {0, 0, 1}, 3.5f},
        {"past the box's side", object("B", {0, 0, 0}, box({1, 1, 1})), {0, 0.6f, -5}, {0, 0, 1}, -1},
        {"grazing a corner", object("B", {0, 0, 0}, box({1, 1, 1})), {0.49f, 0.49f, -5}, {0, 0, 1}, 4.5f},
        {"1 cm past a wall's end", object("B", {0, 0, 0}, box({0.2f, 3, 3.4f})), {0.11f, 0, 1.71f}, {-1, 0, 0.0285f}, -1},
        {"a capsule's cap, end on", object("B", {0, 0, 0}, "{ \"type\": \"CapsuleCollider\", \"radius\": 0.3, \"height\": 1.8 }"), {0, -5, 0}, {0, 1, 0}, 4.1f},
        {"a capsule's cap, off its axis", object("B", {0, 0, 0}, "{ \"type\": \"CapsuleCollider\", \"radius\": 0.3, \"height\": 1.8 }"), {0.18f, 5, 0}, {0, -1, 0}, 4.16f},
    };
    for (const Case& c : cases) {
        // Each row gets a scene of its own, so the objects named B never meet.
        PhysicsScene s(sceneOf({c.object}));
        RayHit h;
        const bool hit = s.physics().raycast(c.from, c.dir, 20, h);
        if (c.distance < 0) {
            EXPECT_FALSE(hit) << c.what;
        } else {
            // A miss ends the whole test here, since the distance read next means something only
            // after a hit.
            ASSERT_TRUE(hit) << c.what;
            EXPECT_NEAR(h.distance, c.distance, 1e-4f) << c.what;
        }
    }
}

// A parent placed by code carries every collider below it: a grandchild's, and one
// under an inactive child once that child comes back.
TEST(Raycast, AParentMovedByCodeCarriesTheCollidersBelowIt) {
    // Arm has no collider, so the carrier's move has to pass through a plain object to reach Held
    // two levels down.
    const std::string held = "{ \"name\": \"Arm\", \"position\": [0, 0, 0], \"children\": [" +
                             object("Held", {0, 0, 5}, box({1, 1, 1})) + "] }";
    const std::string hidden = object("Hidden", {0, 0, 3}, box({1, 1, 1}), "\"active\": false");
    PhysicsScene s(sceneOf({"{ \"name\": \"Carrier\", \"position\": [0, 0, 0], \"children\": [" + held + ", " + hidden + "] }"}));
    // Hidden is nearer, at z = 3, so the answer Held also shows that an inactive child is skipped.
    EXPECT_EQ(s.hitName({0, 0, -1}, {0, 0, 1}, 20), "Held");
    s.frames(1);
    s.obj("Carrier").setPosition({10, 0, 0});
    s.frames(1);
    EXPECT_EQ(s.hitName({0, 0, -1}, {0, 0, 1}, 20), "") << "nothing left where the carrier was";
    EXPECT_EQ(s.hitName({10, 0, -1}, {0, 0, 1}, 20), "Held") << "the grandchild went with it";
    s.obj("Carrier/Hidden").setActive(true);
    // Hidden comes back while the carrier is at x = 10 and is moved on at once. No frame runs
    // before the next query, unlike after the first move, so both changes have to count
    // immediately.
    s.obj("Carrier").setPosition({20, 0, 0});
    EXPECT_EQ(s.hitName({20, 0, -1}, {0, 0, 1}, 20), "Hidden") << "the child that came back, at the new place";
    // This ray starts at z = 4, beyond Hidden's back face at 3.5, and so can reach Held's front
    // face at 4.5.
    EXPECT_EQ(s.hitName({20, 0, 4}, {0, 0, 1}, 20), "Held");
}

TEST(Raycast, DisabledOrInactiveCollidersAreNotHitUntilTheyComeBack) {
    PhysicsScene s(twoWalls());
    auto& nearBox = s.get<BoxCollider>("Near");
    // The steps build on each other: each starts from the state the one before it left, so their
    // order matters.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* hit;
    } steps[] = {
        {"as loaded", [] {}, "Near"},
        {"collider disabled", [&] { nearBox.setEnabled(false); }, "Far"},
        {"enabled again", [&] { nearBox.setEnabled(true); }, "Near"},
        {"object deactivated", [&] { s.obj("Near").setActive(false); }, "Far"},
        {"activated again", [&] { s.obj("Near").setActive(true); }, "Near"},
        {"moved aside by code", [&] { s.obj("Near").setPosition({10, 0, 5}); }, "Far"},
        {"its layer changed to 2", [&] {
             // Near goes back into the ray's path first. Left at x = 10 it would be missed anyway,
             // and the layer change would prove nothing.
             s.obj("Near").setPosition({0, 0, 5});
             s.obj("Near").setLayer(2);
         }, "Far"},
    };
    for (const Step& st : steps) {
        st.change();  // no frame in between: the next query counts it
        EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, 20), st.hit) << st.what;
    }
}

TEST(Raycast, CollidersMadeAtRunTimeAreHitAtOnce) {
    PhysicsScene s(sceneOf({}));
    Object* o = s.world.createObject("Made");
    o->setPosition({0, 0, 3});
    // The box is added after the object has been placed and is queried with no frame in between,
    // so it must take part from the moment it is added.
    o->addComponent<BoxCollider>();
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, 10), "Made");
    s.world.destroyNow(o);
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, 10), "");
}

TEST(Raycast, DegenerateRaysHitNothing) {
    PhysicsScene s(twoWalls());
    // In each ray below except the last, one input is unusable: a direction of no length, a length
    // of zero or less, or an origin that is not a number. Near stands in the way each time, so an
    // empty name means the ray was refused.
    const float nan = std::nanf("");
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 0}, 20), "");
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, 0), "");
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, -1), "");
    EXPECT_EQ(s.hitName({nan, 0, 0}, {0, 0, 1}, 20), "");
    EXPECT_EQ(s.hitName({0, 0, 0}, {0, 0, 1}, INFINITY), "Near");  // infinite length is long
}

// Part of a third-person character's ground probes: 0.15 m rays from 0.1 m above the
// feet; a floor whose top is at the feet is found, one 0.06 m below is not.
TEST(Raycast, ShortGroundProbes) {
    struct Case {
        float floorTop;
        bool grounded;
    } cases[] = {{0, true}, {-0.04f, true}, {-0.06f, false}, {0.05f, true}};
    for (const Case& c : cases) {
        // The floor is 1 m thick, so its centre goes half a metre below the wanted top. The ray
        // runs from y = 0.1 down to -0.05, which finds a top at -0.04 and misses one at -0.06.
        PhysicsScene s(sceneOf({object("Floor", {0, c.floorTop - 0.5f, 0}, box({4, 1, 4}))}));
        EXPECT_EQ(s.hitName({0.1f, 0.1f, 0.1f}, {0, -1, 0}, 0.15f) == "Floor", c.grounded) << c.floorTop;
    }
}

}  // namespace
}  // namespace ph::test
