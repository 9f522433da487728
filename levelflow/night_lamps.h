#pragma once
// The house by night: at the scene's first frame, in a night level (RunTimeChanges'
// kFirstNightLevel and above, from "Level") the lamps come on and the sun sinks to a
// moon's light, so the rooms read by their lamps; by day the lamps stay off and the sun
// keeps its own light.
#include "platform/core/component.h"
#include "platform/core/math.h"

class NightLamps : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef Lamps;                           // the lamps' lights, inactive in the file; required
    ph::ObjectRef Sun;                             // the object whose Light dims at night; none: left as it is
    float nightIntensity = 0.3f;                   // >= 0: the sun's intensity at night
    ph::Colour nightAmbient{0.2f, 0.22f, 0.32f};   // each 0..1: its ambient at night

    // --- lifecycle ---------------------------------------------------------
    void start() override;
    void checkContent(ph::ClassCheck& check) const;
};
