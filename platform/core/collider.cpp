#include "platform/core/collider.h"

namespace ph {
PH_COMPONENT(Collider, PH_FIELD(isTrigger), PH_FIELD(center), PH_FIELD(size));
}  // namespace ph
