#include "platform/physics/sphere_collider.h"

namespace ph {
PH_COMPONENT(SphereCollider, PH_FIELD(isTrigger), PH_FIELD(center), PH_FIELD(radius));
}  // namespace ph
