#pragma once
// What the escape menu's and the ad service's tests read from a headless run: its log
// lines and its ad events, and a fresh start for the fallback's static ready flags.
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/interstitial_ad_example.h"
#include "frontend/rewarded_ads_button.h"
#include "tests/support/game_run.h"

namespace ph::test {

// The fallback's ready flags are statics: a run in this process starts without the
// last run's ads, as a fresh start of the game does.
inline void freshAdFlags() {
    InterstitialAdExample::isLoaded = false;
    RewardedAdsButton::isloaded = false;
}

// The log lines from frame `from` on, in order.
inline std::vector<std::string> logLines(const GameRun& run, double from = 0) {
    std::vector<std::string> out;
    for (const JsonValue& e : run.events("log"))
        if (e.find("frame")->asNumber() >= from) out.push_back(e.find("text")->asString());
    return out;
}

// The ad events from frame `from` on, as "sdk interstitial loaded", in order.
inline std::vector<std::string> adEvents(const GameRun& run, double from = 0) {
    std::vector<std::string> out;
    for (const JsonValue& e : run.events("ad"))
        if (e.find("frame")->asNumber() >= from)
            out.push_back(e.find("source")->asString() + " " + e.find("kind")->asString() + " " +
                          e.find("what")->asString());
    return out;
}

inline int countOf(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

}  // namespace ph::test
