#include "platform/core/highlight_effect.h"

namespace ph {
PH_COMPONENT(HighlightEffect, PH_FIELD(colour), PH_FIELD(width));
}  // namespace ph
