#pragma once
// A collision shape on a scene object. The physics world (a later system) moves and
// tests these; here it is what trigger and contact callbacks name as "the other".
#include "platform/core/component.h"

namespace ph {

class Collider : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    bool isTrigger = false;  // reports enter/exit instead of blocking
    Vec3 center;             // m, in the object's space
    Vec3 size{1, 1, 1};      // m, box extents (full size)
};

}  // namespace ph
