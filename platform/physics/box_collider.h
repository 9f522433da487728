#pragma once
// A box: walls, floors, furniture, stairs (a step is a box) and ramps (a tilted one).
#include "platform/core/collider.h"

namespace ph {

class ClassCheck;

class BoxCollider : public Collider {
public:
    // --- scene-set ---------------------------------------------------------
    Vec3 size{1, 1, 1};  // m, > 0 each: the full extents along the object's axes

    void checkContent(ClassCheck& check) const;
};

}  // namespace ph
