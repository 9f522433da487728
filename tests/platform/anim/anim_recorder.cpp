/*
 * Registers AnimRecorder's operations, jump for clip events alone.
 */
#include "tests/platform/anim/anim_fixture.h"

namespace ph::test {
PH_COMPONENT(AnimRecorder, PH_OP(Step), PH_OP(Stop), PH_OP(Take), PH_OP(Pause), PH_EVENT_OP(jump));
}  // namespace ph::test
