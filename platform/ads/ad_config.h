#pragma once
// How the ad stand-ins behave in a run: the "ads." settings, from content/settings.json,
// `--settings FILE` or `--ads KEY=VALUE,...` (the same keys without "ads."). The
// defaults are deterministic: everything fills, after 0.5 s, and no show fails.
//
//   ads.sdk.fill, ads.service.fill                  0..1, both kinds of that source
//   ads.sdk.interstitial.fill, ads.sdk.rewarded.fill,
//   ads.service.interstitial.fill, ads.service.rewarded.fill
//                                                   0..1, one kind; once set, over its source's
//   ads.latency                                     s of unscaled time, >= 0: load to callback
//   ads.show.fail                                   0..1: a show of a loaded ad fails
//   ads.seed                                        the generator that a fill or failure
//                                                   strictly between 0 and 1 draws from
#include <cstdint>
#include <random>

#include "platform/ads/ad_types.h"

namespace ph {

class Settings;

struct AdConfig {
    double fill[2][2] = {{1, 1}, {1, 1}};  // [source][kind], 0..1
    double latency = 0.5;                  // s unscaled, >= 0
    double showFail = 0;                   // 0..1
    int seed = 1;

    // The values in force in `settings`.
    static AdConfig from(const Settings& settings);
    double fillOf(AdSource s, AdKind k) const { return fill[int(s)][int(k)]; }
};

// The one generator of a run's draws, seeded on first use. A chance of 0 or 1 draws
// nothing, so a run with the defaults uses none of it.
class AdDice {
public:
    void seed(int s) {
        engine_.seed(uint64_t(uint32_t(s)));
        seeded_ = true;
    }
    bool seeded() const { return seeded_; }
    // True with probability p (0..1).
    bool roll(double p) {
        if (p <= 0) return false;
        if (p >= 1) return true;
        // 53 bits of the engine's output: the same in every standard library.
        double u = double(engine_() >> 11) * 0x1.0p-53;
        return u < p;
    }

private:
    std::mt19937_64 engine_;
    bool seeded_ = false;
};

}  // namespace ph
