#include "platform/ui/rect.h"

#include "platform/core/reflection.h"

namespace ph {

// A rectangle can be a component's field (where a reticle is drawn), read by scripts
// as "Class.field.x".
PH_RECORD(Rect, PH_FIELD(x), PH_FIELD(y), PH_FIELD(width), PH_FIELD(height));

}  // namespace ph
