#include "frontend/ad_unit_ids.h"

namespace frontend {

// Test units: the ad stand-ins accept any id; a release build sets its own.
const ph::Setting<std::string> interstitialUnitId("ads.sdk.interstitialUnitId", "prankhouse-interstitial-test",
                                                  "the advertising SDK's interstitial ad unit id");
const ph::Setting<std::string> rewardedUnitId("ads.sdk.rewardedUnitId", "prankhouse-rewarded-test",
                                              "the advertising SDK's rewarded ad unit id");

}  // namespace frontend
