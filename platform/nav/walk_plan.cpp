#include "platform/nav/walk_plan.h"

#include <cmath>

namespace ph {

bool planWalk(const NavMeshData& mesh, Vec3 feet, float eyeHeight, Vec3 target, WalkGoal& goal, NavPath& path) {
    const Vec3 eye{0, eyeHeight, 0};
    // The camera stands `eye` above the point: the point nearest the target lowered by
    // as much puts the camera nearest the target.
    if (!mesh.nearestPointOnIsland(feet, target - eye, goal.point)) return false;
    goal.cameraDistance = distance(goal.point + eye, target);
    goal.path = mesh.findPath(feet, goal.point, path);
    return true;
}

float yawBetween(Vec3 forward, Vec3 direction) {
    if (std::hypot(forward.x, forward.z) < 1e-6f || std::hypot(direction.x, direction.z) < 1e-6f) return 0;
    constexpr float kDegrees = 180.0f / 3.14159265358979f;
    const float want = std::atan2(direction.x, direction.z) * kDegrees;
    const float have = std::atan2(forward.x, forward.z) * kDegrees;
    return std::remainder(want - have, 360.0f);
}

float yawTowardsPath(Vec3 feet, Vec3 forward, const NavPath& path, float near) {
    for (const Vec3& corner : path.corners)
        if (std::hypot(corner.x - feet.x, corner.z - feet.z) > near) return yawBetween(forward, corner - feet);
    return 0;
}

}  // namespace ph
