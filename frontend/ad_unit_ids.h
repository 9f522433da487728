#pragma once
// The advertising SDK's ad unit ids, supplied with the build as settings. Not secrets:
// an ad network publishes them in every copy of the game.
#include <string>

#include "platform/content/settings.h"

namespace frontend {

extern const ph::Setting<std::string> interstitialUnitId;  // "ads.sdk.interstitialUnitId"
extern const ph::Setting<std::string> rewardedUnitId;      // "ads.sdk.rewardedUnitId"

}  // namespace frontend
