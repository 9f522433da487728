#pragma once
// A half-line in world space, as cameras make them and physics queries take them.
#include "platform/core/math.h"

namespace ph {

struct Ray {
    Vec3 origin;     // m, world
    Vec3 direction;  // unit length (a zero vector hits nothing)

    Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace ph
