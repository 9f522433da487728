/*
 * Registers UiProbe, its label and its operations under their names.
 */
#include "tests/platform/ui/ui_world.h"

namespace ph::test {
PH_COMPONENT(UiProbe, PH_FIELD(label), PH_OP(Hit), PH_OP(Take), PH_OP(Pair), PH_OP(Named), PH_OP(Boom), PH_OP(HideSelf), PH_EVENT_OP(jump));
}  // namespace ph::test
