#pragma once
// Stands in the first scene of the build list until the game's own menu scenes land:
// it greets the player, then blinks its lamp on a delayed call so a run shows life.
#include "platform/core/component.h"

class PlaceholderSign : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    std::string message = "Prank House";  // logged once at start
    ph::ObjectRef lamp;                    // switched on and off; optional
    float period = 0.5f;                   // s, > 0: time between switches

    // --- lifecycle ---------------------------------------------------------
    void start() override;

    // --- operations (delayed calls) ----------------------------------------
    void Blink();

    int blinks = 0;  // how many switches so far
};
