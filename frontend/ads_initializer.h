#pragma once
// Starts the second ads service when its object wakes, with the scene's game id and
// test-mode flag, and once it is up has the fallback interstitial and rewarded
// placements loaded. One per scene that shows ads; a scene loaded later initialises
// again, which the service answers as it did the first time.
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/core/component.h"

class AdsInitializer : public ph::Component, public ph::AdInitListener {
public:
    // --- scene-set ---------------------------------------------------------
    std::string GameId;      // the game's id at the second ads service; empty fails the initialisation
    bool _testMode = true;   // test ads unless the release scene clears it
    std::string _gameId;     // the copy of GameId the call uses

    // --- lifecycle ---------------------------------------------------------
    void wake() override;  // initialises the service

    // --- the service's answers -----------------------------------------------
    void onInitializationComplete() override;
    void onInitializationFailed(ph::AdInitError error, const std::string& message) override;

    void checkContent(ph::ClassCheck& check) const;
};
