/*
 * Registers the fixture header's PtRecorder as a component, without any fields.
 */
#include "tests/platform/physics/physics_fixture.h"

namespace ph::test {
PH_COMPONENT(PtRecorder);
}  // namespace ph::test
