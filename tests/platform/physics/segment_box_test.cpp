// The exact distance of a segment (or point) from a box, and the contacts of round
// colliders against boxes that use it: boxes have sharp edges, as their colliders say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/physics/segment_box.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ph::test {
namespace {

TEST(SegmentBox, DistanceByCase) {
    const Vec3 half{1, 2, 3};
    struct Case {
        const char* what;
        Vec3 a, b;
        float squared;
    } cases[] = {
        {"a point inside", {0.5f, -1, 2}, {0.5f, -1, 2}, 0},
        {"a point over a face", {0, 2.3f, 0}, {0, 2.3f, 0}, 0.09f},
        {"a point off an edge", {1.3f, 2.4f, 0}, {1.3f, 2.4f, 0}, 0.25f},
        {"a point off a corner", {-2, -4, 5}, {-2, -4, 5}, 9},
        {"a segment through the box", {-5, 0, 0}, {5, 0, 0}, 0},
        {"a segment with one end inside", {0, 0, 0}, {0, 9, 9}, 0},
        {"a segment along a face, above it", {-5, 2.2f, 1}, {5, 2.2f, 1}, 0.04f},
        {"a segment lying on a face", {-5, 2, 1}, {5, 2, 1}, 0},
        {"a segment past an edge, nearest in its middle", {2, 4, 0}, {2, -4, 0}, 1},
        {"a segment across an edge's corner, skew", {4, 0, -3}, {1, 3, -3}, 0.5f},
        {"a segment whose nearest point is an end", {0, 5, 0}, {0, 9, 0}, 9},
        {"a segment skew to a corner, nearest at an end", {2, 3, 5}, {4, 5, 4}, 6},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(segmentBoxDistanceSquared(c.a, c.b, half), c.squared, 1e-5f) << c.what;
        EXPECT_NEAR(segmentBoxDistanceSquared(c.b, c.a, half), c.squared, 1e-5f) << c.what << ", ends swapped";
    }
}

float pointBoxDistanceSquared(Vec3 p, Vec3 half) {
    const float dx = std::max(std::fabs(p.x) - half.x, 0.0f), dy = std::max(std::fabs(p.y) - half.y, 0.0f),
                dz = std::max(std::fabs(p.z) - half.z, 0.0f);
    return dx * dx + dy * dy + dz * dz;
}

// Against the least distance of many points along the segment: never above it, and
// below it by no more than the spacing of the points allows.
TEST(SegmentBox, MatchesTheNearestOfManyPointsAlongTheSegment) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-4, 4), size(0.05f, 2);
    for (int round = 0; round < 500; ++round) {
        const Vec3 half{size(rng), size(rng), size(rng)};
        const Vec3 a{at(rng), at(rng), at(rng)}, b{at(rng), at(rng), at(rng)};
        constexpr int kPoints = 4000;
        float sampled = 1e30f;
        for (int i = 0; i <= kPoints; ++i) {
            const float t = float(i) / kPoints;
            sampled = std::min(sampled, pointBoxDistanceSquared(a + (b - a) * t, half));
        }
        const float exact = segmentBoxDistanceSquared(a, b, half);
        const float spacing = length(b - a) / kPoints;
        EXPECT_LE(exact, sampled + 1e-4f) << "round " << round;
        EXPECT_GE(std::sqrt(exact), std::sqrt(sampled) - spacing - 1e-4f) << "round " << round;
    }
}

// A kinematic body with a round collider placed beside a trigger box turned 45° about
// y, so that the box's vertical edge points at it along +x, √2 m from the box's centre.
// It overlaps when its surface reaches that edge: the box's edge is sharp.
TEST(SegmentBox, RoundCollidersOverlapABoxUpToItsSharpEdge) {
    const float edge = std::sqrt(2.0f);
    struct Case {
        const char* what;
        std::string collider;
        float reach;  // m from the round collider's centre to its surface, along -x
    } cases[] = {
        {"a sphere", R"({ "type": "SphereCollider", "radius": 0.2 })", 0.2f},
        {"a capsule lying along x", R"({ "type": "CapsuleCollider", "axis": "X", "radius": 0.2, "height": 1 })", 0.5f},
        {"a capsule lying along z", R"({ "type": "CapsuleCollider", "axis": "Z", "radius": 0.2, "height": 1 })", 0.2f},
        {"an upright capsule", R"({ "type": "CapsuleCollider", "radius": 0.2, "height": 1 })", 0.2f},
    };
    for (const Case& c : cases) {
        for (float gap : {-0.01f, 0.01f}) {
            SCOPED_TRACE(std::string(c.what) + (gap < 0 ? ", 1 cm into the edge" : ", 1 cm short of it"));
            PhysicsScene s(sceneOf({object("Zone", {0, 0, 0}, box({2, 2, 2}, true) + ", " + kRecorder,
                                           "\"rotation\": [0, 45, 0]"),
                                    object("Round", {edge + c.reach + gap, 0, 0},
                                           R"({ "type": "RigidBody", "isKinematic": true }, )" + c.collider)}));
            s.frames(2);
            EXPECT_EQ(gContacts, gap < 0 ? ContactLog{"Zone: trigger enter Round @1"} : ContactLog{});
        }
    }
}

}  // namespace
}  // namespace ph::test
