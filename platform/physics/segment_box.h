#pragma once
// The distance between a segment and a box, exactly, for the contact tests of round
// shapes (a capsule is a segment with a radius, a sphere a point with one) against
// boxes: the commonest pair of a step, the player's capsule on the floor it stands on.
#include "platform/core/math.h"

namespace ph {

// The squared distance (m²) between the segment from `a` to `b` and the box |x| <= half
// on each axis, all in the box's own axes; 0 when they meet. `a` == `b` is a point.
float segmentBoxDistanceSquared(Vec3 a, Vec3 b, Vec3 half);

}  // namespace ph
