/*
 * Registers the sphere collider with Collider as its base and has its radius checked by
 * requirePositive.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/content/class_check.h"
#include "platform/physics/checks.h"

namespace ph {

void SphereCollider::checkContent(ClassCheck& check) const { requirePositive(check, "radius", radius); }

PH_COMPONENT(SphereCollider, PH_BASE(Collider), PH_FIELD(radius), PH_CHECK(checkContent));

}  // namespace ph
