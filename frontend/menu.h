#pragma once
// The escape mode's menu in scene "MM": play shows the loading overlay, loads "GP" in
// the background and asks the second ads service for an interstitial at once, ready
// or not (with none ready the service's show failure is only logged). More apps and
// rate link out to the store.
#include <string>

#include "platform/core/component.h"

class Menu : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef loading;      // required: shown from play until "GP" replaces this scene
    std::string MoreGamesLink;  // the developer's store page; the setting links.moreGames when empty

    // --- lifecycle ---------------------------------------------------------
    void wake() override;

    // --- operations (buttons) ------------------------------------------------
    void StartGame();
    void MoreApps();
    void RateUS();
    // The loading routine: loads "GP" in the background and ends once the load is
    // done (the switch comes at the end of that frame). Only StartGame starts it.
    ph::Routine Wait();

    void checkContent(ph::ClassCheck& check) const;
};
