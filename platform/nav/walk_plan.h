#pragma once
// Planning a first-person walk to a target: the pure part of the `walk_to` script
// step, on a built mesh. The walk goes to the point of the walkable area under the
// walker's feet from which its camera comes nearest the target, never to a separate
// patch such as a table top; it is reachable when the camera there is within reach of
// the target and the whole path exists.
#include "platform/core/math.h"
#include "platform/nav/nav_build.h"

namespace ph {

struct WalkGoal {
    Vec3 point;                 // m: on the mesh, on the walker's own area
    float cameraDistance = 0;   // m: from the camera, standing there, to the target
    NavPathStatus path = NavPathStatus::None;  // from the feet to `point`
    bool reachable(float reach) const { return path == NavPathStatus::Complete && cameraDistance <= reach; }
};

// `feet` is where the walker stands (m), `eyeHeight` its camera above its feet (m).
// False when the feet are off the mesh. `path` gets the way to the goal.
bool planWalk(const NavMeshData& mesh, Vec3 feet, float eyeHeight, Vec3 target, WalkGoal& goal, NavPath& path);

// Degrees of yaw, within ±180 (positive turns from +z toward +x), that turn a walker
// looking along `forward` to look along `direction`; both flattened. 0 for a vertical one.
float yawBetween(Vec3 forward, Vec3 direction);

// Degrees of yaw that face a walker looking along `forward` towards the first corner of `path` more than `near` metres from `feet`
// (flat distance); 0 when there is none.
float yawTowardsPath(Vec3 feet, Vec3 forward, const NavPath& path, float near = 0.1f);

}  // namespace ph
