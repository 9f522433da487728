/*
 * Registers the box shape as a scene component and rejects sizes that cannot form a box.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/content/class_check.h"
#include "platform/physics/checks.h"

namespace ph {

void BoxCollider::checkContent(ClassCheck& check) const {
    // Negated so that NaN, which fails every comparison, is reported too; an infinite axis shows
    // up in the sum.
    if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.x + size.y + size.z))
        check.fail("size", "must be above 0 on every axis, got [" + shortNumber(size.x) + ", " + shortNumber(size.y) + ", " +
                               shortNumber(size.z) + "]");
}

PH_COMPONENT(BoxCollider, PH_BASE(Collider), PH_FIELD(size), PH_CHECK(checkContent));

}  // namespace ph
