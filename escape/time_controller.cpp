#include "escape/time_controller.h"

#include <cmath>
#include <cstdio>

#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

void TimeController::start() {
    // A negative "Level" (a damaged store) takes the non-negative remainder: -3 is entry 7.
    remainder = ((world().getInt(saved::Level) % kLevels) + kLevels) % kLevels;
    timeToCompleteLevel = size_t(remainder) < timeToCompleteLevels.size() ? float(timeToCompleteLevels[size_t(remainder)]) : 0;
}

void TimeController::update() {
    // 1. the clock shows the time before this frame's step; secs keeps the sign of t
    const float t = timeToCompleteLevel;
    const int secs = int(t) % 60;
    const int mins = int(std::fabs(t) / 60);
    // 2. the step; none once the time is over
    if (t >= 0) timeToCompleteLevel = t - time().delta;
    // 3., 4. set every frame from then on
    if (timeToCompleteLevel < kWarnBelow && TimeUptext) {
        TimeUptext->setEnabled(true);
        TimeUptext->text = kWarning;
    }
    if (timeToCompleteLevel < 0) {
        if (LevelFailPanel) LevelFailPanel->setActive(true);
        world().setTimeScale(0);
    }
    // 5. "0" and the minutes (whatever their width), then two-digit seconds
    if (timecounterText) {
        char text[32];
        const int n = std::snprintf(text, sizeof text, secs < 10 ? "0%d:0%d" : "0%d:%d", mins, secs);
        timecounterText->text.assign(text, size_t(n));  // within its capacity after the first frame
    }
}

void TimeController::checkContent(ph::ClassCheck& check) const {
    if (!check.target("timecounterText")) check.fail("timecounterText", "is required: the clock");
    if (!check.target("TimeUptext")) check.fail("TimeUptext", "is required: the warning of the last 5 s");
    if (!check.target("LevelFailPanel")) check.fail("LevelFailPanel", "is required: shown when the time is over");
    if (timeToCompleteLevels.size() != size_t(kLevels))
        check.fail("timeToCompleteLevels", "must hold the seconds of each of the 10 levels, got " +
                                               std::to_string(timeToCompleteLevels.size()));
    for (size_t i = 0; i < timeToCompleteLevels.size(); ++i)
        if (timeToCompleteLevels[i] < 0)
            check.fail("timeToCompleteLevels[" + std::to_string(i) + "]",
                       "must be 0 or more seconds, got " + std::to_string(timeToCompleteLevels[i]));
}

PH_COMPONENT(TimeController, PH_FIELD(timecounterText), PH_FIELD(TimeUptext), PH_FIELD(timeToCompleteLevels),
             PH_FIELD(timeToCompleteLevel), PH_FIELD(remainder), PH_FIELD(LevelFailPanel), PH_CHECK(checkContent));
