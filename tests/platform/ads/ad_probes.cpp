// The recording listeners' registrations (tests/platform/ads/ads_world.h).
#include "platform/core/reflection.h"
#include "tests/platform/ads/ads_world.h"

namespace ph::test {

PH_COMPONENT(AdPhaseMark);
PH_COMPONENT(SdkProbe);
PH_COMPONENT(ServiceProbe);

}  // namespace ph::test
