#pragma once
// A capsule: a cylinder with a half sphere on each end; the teachers' bodies.
#include "platform/core/collider.h"

namespace ph {

class ClassCheck;

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider : public Collider {
public:
    // --- scene-set ---------------------------------------------------------
    float radius = 0.5f;            // m, > 0
    float height = 2;               // m, >= 2 × radius: end to end, caps included
    CapsuleAxis axis = CapsuleAxis::Y;  // the object axis it runs along

    void checkContent(ClassCheck& check) const;
};

}  // namespace ph
