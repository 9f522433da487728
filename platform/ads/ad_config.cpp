/*
 * Declares the ad settings with their defaults and ranges, and gathers the values in force into
 * one AdConfig. The fill rates are resolved here, so users of the struct read one final number for
 * each source and kind.
 */
#include "platform/ads/ad_config.h"

#include <string>

#include "platform/content/settings.h"

namespace ph {

namespace {

constexpr SettingRange kChance{0, 1};

const Setting<double> sdkFill("ads.sdk.fill", 1, "the advertising SDK's fill rate, both kinds (0..1)", kChance);
const Setting<double> serviceFill("ads.service.fill", 1, "the second ads service's fill rate, both kinds (0..1)", kChance);
// Rows are the source, SDK first, and columns the kind, interstitial first. AdConfig::fillOf
// indexes the copied values by the enums' integer values, so this order has to match theirs.
const Setting<double> kindFill[2][2] = {
    {{"ads.sdk.interstitial.fill", 1, "the advertising SDK's interstitial fill rate (0..1), over ads.sdk.fill", kChance},
     {"ads.sdk.rewarded.fill", 1, "the advertising SDK's rewarded fill rate (0..1), over ads.sdk.fill", kChance}},
    {{"ads.service.interstitial.fill", 1, "the second ads service's interstitial fill rate (0..1), over ads.service.fill",
      kChance},
     {"ads.service.rewarded.fill", 1, "the second ads service's rewarded fill rate (0..1), over ads.service.fill", kChance}},
};
// The range gives a lower bound alone, unlike the chances, which are held to 0..1.
const Setting<double> latencySetting("ads.latency", 0.5, "s of unscaled time from an ad load to its callback (>= 0)",
                                     SettingRange{0});
const Setting<double> showFailSetting("ads.show.fail", 0, "the chance that showing a loaded ad fails (0..1)", kChance);
const Setting<int> seedSetting("ads.seed", 1, "seeds the draws of fills and failures strictly between 0 and 1");

}  // namespace

AdConfig AdConfig::from(const Settings& settings) {
    AdConfig c;
    const Setting<double>* sourceFill[2] = {&sdkFill, &serviceFill};
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 2; ++k) {
            const Setting<double>& own = kindFill[s][k];
            // Asks whether the key was set instead of looking at its value, since its default of 1
            // would otherwise hide the source's rate. With ads.sdk.fill at 0.3 and
            // ads.sdk.rewarded.fill at 1, rewarded gets 1 and interstitial 0.3.
            c.fill[s][k] = settings.isSet(own.key()) ? own.get(settings) : sourceFill[s]->get(settings);
        }
    c.latency = latencySetting.get(settings);
    c.showFail = showFailSetting.get(settings);
    c.seed = seedSetting.get(settings);
    return c;
}

}  // namespace ph
