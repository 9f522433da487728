// The recording listeners' registrations (tests/platform/ads/ads_world.h).
#include "platform/core/reflection.h"
#include "tests/platform/ads/ads_world.h"

namespace ph::test {

PH_COMPONENT(AdPhaseMark);
PH_COMPONENT(SdkProbe);
PH_COMPONENT(ServiceProbe);
PH_COMPONENT(AdCycler, PH_FIELD(closed), PH_FIELD(earned), PH_FIELD(autoShow), PH_OP(Show));

}  // namespace ph::test
