#include "platform/physics/box_collider.h"

namespace ph {
PH_COMPONENT(BoxCollider, PH_FIELD(isTrigger), PH_FIELD(center), PH_FIELD(size));
}  // namespace ph
