// World and local transforms, Euler angles, look-at and rotate.
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace ph;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Euler degrees read back as given (each in [0, 360)), away from the poles.
TEST(Transform, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{0, 90, 0}, Vec3{30, 0, 0}, Vec3{0, 0, 45}, Vec3{10, 200, 300},
                   Vec3{350, 15, 5}, Vec3{45, 270, 180}}) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        Vec3 back = Quat::euler(e).eulerDegrees();
        // Different triples can name one rotation: compare what they do to two axes.
        Quat a = Quat::euler(e), b = Quat::euler(back);
        expectNear(a * Vec3{0, 0, 1}, b * Vec3{0, 0, 1});
        expectNear(a * Vec3{0, 1, 0}, b * Vec3{0, 1, 0});
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 360);
        }
    }
    expectNear(Quat::euler({0, 90, 0}).eulerDegrees(), {0, 90, 0});
    expectNear(Quat::euler({0, 90, 0}) * Vec3{0, 0, 1}, {1, 0, 0});  // yaw turns forward to the right
    expectNear(Quat::euler({-90, 0, 0}) * Vec3{0, 0, 1}, {0, 1, 0});  // negative pitch looks up
}

TEST(Transform, ChildFollowsItsParentAndSettersKeepWorldValues) {
    World w;
    Object* parent = w.createObject("Parent");
    Object* child = w.createObject("Child", parent);
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 2, 2});
    child->setLocalPosition({0, 0, 1});
    expectNear(child->position(), {12, 0, 0});
    expectNear(child->forward(), {1, 0, 0});
    expectNear(parent->inverseTransformPoint(child->position()), {0, 0, 1});

    child->setPosition({10, 5, 0});
    expectNear(child->position(), {10, 5, 0});
    expectNear(child->localPosition(), {0, 2.5f, 0});

    // Moved to the root with its world pose kept, then under another parent without.
    child->setParent(nullptr);
    expectNear(child->position(), {10, 5, 0});
    expectNear(child->forward(), {1, 0, 0});
    child->setParent(parent, false);
    expectNear(child->localPosition(), {10, 5, 0});
}

TEST(Transform, LookAtAndRotate) {
    World w;
    Object* o = w.createObject("Teacher");
    o->setPosition({1, 0, 1});
    o->lookAt({1, 0, 5});
    expectNear(o->forward(), {0, 0, 1});
    o->lookAt({4, 0, 1});
    expectNear(o->forward(), {1, 0, 0});
    expectNear(o->up(), {0, 1, 0});
    o->lookAt({1, 0, 1});  // its own position: no direction, nothing changes
    expectNear(o->forward(), {1, 0, 0});

    o->setRotation(Quat::identity());
    o->rotate({0, 90, 0});
    o->rotate({0, 90, 0});
    expectNear(o->forward(), {0, 0, -1});

    // Self turns about the object's own axes, World about the world's.
    Object* p = w.createObject("Tilted");
    p->setEulerAngles({0, 0, 90});
    p->rotate({0, 90, 0}, Space::Self);
    expectNear(p->forward(), {0, 1, 0}, 1e-3f);
    p->setEulerAngles({0, 0, 90});
    p->rotate({0, 90, 0}, Space::World);
    expectNear(p->forward(), {1, 0, 0}, 1e-3f);
}

}  // namespace
