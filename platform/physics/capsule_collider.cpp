/*
 * Registers the capsule shape and its axis names for scenes, and checks that its radius and height
 * fit together.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/content/class_check.h"
#include "platform/physics/checks.h"

namespace ph {

void CapsuleCollider::checkContent(ClassCheck& check) const {
    requirePositive(check, "radius", radius);
    // Skipped for a radius of 0 or less, which is already reported; radius 0.5 needs height 1, a
    // plain sphere.
    if (radius > 0 && !(height >= 2 * radius))
        check.fail("height", "must be at least 2 x radius (" + shortNumber(2 * radius) + "): a capsule is never shorter than its caps, got " +
                                 shortNumber(height));
}

PH_ENUM(CapsuleAxis, PH_ENUMERATOR(X), PH_ENUMERATOR(Y), PH_ENUMERATOR(Z));
PH_COMPONENT(CapsuleCollider, PH_BASE(Collider), PH_FIELD(radius), PH_FIELD(height), PH_FIELD(axis), PH_CHECK(checkContent));

}  // namespace ph
