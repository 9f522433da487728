// The renderer's matrices: the view keeps x to the right of the screen as the scene
// reads it, depth lands in OpenGL's range, and inverses undo.
#include "platform/window/mat4.h"

#include <gtest/gtest.h>

using namespace ph;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Mat4, TheViewLooksAlongForwardWithRightToTheRight) {
    // An eye at (1, 2, 3) turned 90° to the right: it looks along +x, its right is -z.
    const Quat turn = Quat::euler({0, 90, 0});
    const Mat4 v = Mat4::view({1, 2, 3}, turn);
    expectNear(v.transformPoint({1, 2, 3}), {0, 0, 0});
    expectNear(v.transformPoint({1 + 5, 2, 3}), {0, 0, -5});  // ahead: down OpenGL's -z
    expectNear(v.transformPoint({1, 2, 3 - 1}), {1, 0, 0});   // its right: screen right
    expectNear(v.transformPoint({1, 3, 3}), {0, 1, 0});       // up stays up
}

TEST(Mat4, PerspectiveMapsTheNearAndFarPlanesToTheDepthRange) {
    const Mat4 p = Mat4::perspective(60, 16.0f / 9, 0.5f, 100);
    EXPECT_NEAR(p.transformPoint({0, 0, -0.5f}).z, -1, 1e-4);
    EXPECT_NEAR(p.transformPoint({0, 0, -100}).z, 1, 1e-4);
    // The top edge of the view at distance d is d·tan(30°) up.
    const float d = 10;
    EXPECT_NEAR(p.transformPoint({0, d * std::tan(3.14159265f / 6), -d}).y, 1, 1e-4);
    EXPECT_NEAR(p.transformPoint({d * std::tan(3.14159265f / 6) * 16 / 9, 0, -d}).x, 1, 1e-4);
}

TEST(Mat4, TrsAndInverseUndoEachOther) {
    const Mat4 m = Mat4::trs({3, -1, 2}, Quat::euler({20, 45, 10}), {2, 0.5f, 3});
    const Vec3 p{0.3f, -0.7f, 1.1f};
    expectNear(m.inverse().transformPoint(m.transformPoint(p)), p);
    const Mat4 vp = Mat4::perspective(70, 1.5f, 0.1f, 50) * Mat4::view({1, 1, 1}, Quat::euler({-10, 30, 0}));
    expectNear(vp.inverse().transformPoint(vp.transformPoint(p)), p, 1e-3f);
    // T·R·S: the scale first, then the turn, then the move.
    const Mat4 only = Mat4::trs({1, 0, 0}, Quat::euler({0, 90, 0}), {2, 1, 1});
    expectNear(only.transformPoint({1, 0, 0}), {1, 0, -2});
    // A singular matrix has no inverse: the identity comes back.
    const Mat4 flat = Mat4::scale({1, 0, 1});
    expectNear(flat.inverse().transformPoint(p), p);
}

}  // namespace
