/*
 * Runs a delayed call that renews itself: start schedules the first Blink, and each Blink
 * schedules the next, with or without a lamp.
 */
#include "frontend/placeholder_sign.h"

void PlaceholderSign::start() {
    log(message);
    invoke("Blink", period);
}

void PlaceholderSign::Blink() {
    if (lamp) lamp->setActive(!lamp->activeSelf());
    ++blinks;
    invoke("Blink", period);
}

PH_COMPONENT(PlaceholderSign, PH_FIELD(message), PH_FIELD(lamp), PH_FIELD(period), PH_FIELD(blinks), PH_OP(Blink));
