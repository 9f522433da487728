#include "platform/physics/capsule_collider.h"

namespace ph {
PH_ENUM(CapsuleAxis, PH_ENUMERATOR(X), PH_ENUMERATOR(Y), PH_ENUMERATOR(Z));
PH_COMPONENT(CapsuleCollider, PH_FIELD(isTrigger), PH_FIELD(center), PH_FIELD(radius), PH_FIELD(height),
             PH_FIELD(axis));
}  // namespace ph
