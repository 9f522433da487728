#pragma once
// The player's look-at component, as the level frame needs it: something on the
// object tagged "Player" that the level controller and the time limit switch on and
// off, and that the pick-up and action buttons call. The look-at, the reticle and the
// pranks themselves come with the prank levels.
#include "platform/core/component.h"

class CrosshairGUI : public ph::Component {
public:
    // --- operations (the HUD's pick-up and action buttons) -------------------
    void PickUp() {}
    void PerformAction() {}
};
