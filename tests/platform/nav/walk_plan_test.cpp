// Planning a first-person walk: the goal on the walker's own area, the camera's reach,
// and the turn towards the path.
#include <gtest/gtest.h>

#include "platform/nav/walk_plan.h"
#include "tests/platform/nav/nav_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

constexpr float kEye = 1.6f;  // m, camera above the feet

TEST(WalkPlan, GoalsOnTheWalkersOwnArea) {
    struct Case {
        const char* name;
        Vec3 target;
        bool reachable;
        float cameraDistance;  // m, about
    };
    const std::vector<Case> cases = {
        {"behind the wall, at eye height", {6, 1.6f, 0}, true, 0},
        {"on the table top near its edge", {5, 1.1f, 6}, true, 1.05f},  // from beside the table
        {"on top of the 6 m block", {-6, 6.1f, 7}, false, 4.7f},
        {"a metre above the floor", {0, 1, 8}, true, 0.6f},
    };
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(R"(
        { "name": "Wall", "position": [0, 1, 0], "components": [ { "type": "BoxCollider", "size": [0.4, 2, 12] } ] },
        { "name": "Table", "position": [6, 0.5, 6], "components": [ { "type": "BoxCollider", "size": [3, 1, 3] } ] },
        { "name": "Block", "position": [-6, 3, 7], "components": [ { "type": "BoxCollider", "size": [3, 6, 3] } ] },)",
                                          "")));
    const NavMeshData& mesh = *w.nav().mesh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkGoal goal;
        NavPath path;
        ASSERT_TRUE(planWalk(mesh, {-6, 0, 0}, kEye, c.target, goal, path));
        EXPECT_LT(goal.point.y, 0.3f);  // always on the floor
        EXPECT_EQ(goal.path, NavPathStatus::Complete);
        EXPECT_EQ(goal.reachable(2), c.reachable);
        EXPECT_NEAR(goal.cameraDistance, c.cameraDistance, 0.2f);
        EXPECT_NEAR(distance(path.end(), goal.point), 0, 1e-3f);
    }
    // Feet off the mesh: no plan.
    WalkGoal goal;
    NavPath path;
    EXPECT_FALSE(planWalk(mesh, {-6, 5, 0}, kEye, {6, 1, 0}, goal, path));
}

TEST(WalkPlan, TurnTowardsTheNextCorner) {
    NavPath path;
    path.status = NavPathStatus::Complete;
    path.corners = {{0, 0, 0.05f}, {5, 0, 5}, {10, 0, 5}};
    // Facing +z at the origin: the first corner is under the feet, the next 45° right.
    EXPECT_NEAR(yawTowardsPath({0, 0, 0}, {0, 0, 1}, path), 45, 1e-3f);
    EXPECT_NEAR(yawTowardsPath({0, 0, 0}, {1, 0, 0}, path), -45, 1e-3f);
    EXPECT_NEAR(yawTowardsPath({0, 0, 0}, {0, 0, -1}, path), -135, 1e-3f);  // the short way round
    path.corners = {{10, 0, 5.05f}};  // planned from where it stands: arrived
    EXPECT_EQ(yawTowardsPath({10, 0, 5}, {0, 0, 1}, path), 0);
}

}  // namespace
