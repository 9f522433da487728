#pragma once
// A sphere: a slingshot stone, a round trigger.
#include "platform/core/collider.h"

namespace ph {

class ClassCheck;

class SphereCollider : public Collider {
public:
    // --- scene-set ---------------------------------------------------------
    float radius = 0.5f;  // m, > 0; scaled by the largest of the object's scale axes

    void checkContent(ClassCheck& check) const;
};

}  // namespace ph
