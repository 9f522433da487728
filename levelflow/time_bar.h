#pragma once
// A prank level's time limit, shown as a bar that empties. From its first frame the
// bar counts the level's limit down by the game delta (frozen at time scale 0: pause,
// fail, complete); when the time is up it shows TimeUptext and fails the level, once.
// It counts from its own start, so a bar active at load counts the briefing too.
#include "platform/core/component.h"
#include "platform/ui/image.h"

class TimeBar : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::Ref<ph::Image> timeBar;  // its fill is timeLeft / maxTime; required
    float maxTime = 0;           // s: the limit; the table's for levels 0..14, else the scene's
    float timeLeft = 0;          // s, counts down (32-bit: it drifts as float sums do)
    ph::ObjectRef TimeUptext;    // hidden at start, shown when the time is up; required

    // True from the bar's start until the time-up steps have run once.
    static bool ads;

    // The limit of each level 0..14, s.
    static const float kLimits[15];

    // --- lifecycle ---------------------------------------------------------
    void start() override;
    void update() override;

    void checkContent(ph::ClassCheck& check) const;
};
