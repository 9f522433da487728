#include "platform/core/ray.h"

#include "platform/core/reflection.h"

namespace ph {

// A ray can be a component's field (an aim kept for later), read by scripts as
// "Class.field.origin".
PH_RECORD(Ray, PH_FIELD(origin), PH_FIELD(direction));

}  // namespace ph
