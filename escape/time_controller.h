#pragma once
// The escape's countdown: the time allowed for the level (by "Level", one of ten table
// entries) counts down in game time, shows as minutes and seconds, warns in the last
// 5 s, and when it runs out shows its fail panel and stops game time. A pause stops
// it; a catch, the retry and the escape's completion do not; a reload starts it afresh.
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/label.h"

class TimeController : public ph::Component {
public:
    static constexpr int kLevels = 10;            // entries of the table
    static constexpr float kWarnBelow = 5;        // s left: the warning shows
    static constexpr const char* kWarning = "Time's Up You Are Late ";  // the trailing blank is the game's own

    // --- scene-set ---------------------------------------------------------
    ph::Ref<ph::Label> timecounterText;     // the clock, written every frame
    ph::Ref<ph::Label> TimeUptext;          // the warning, disabled until the last 5 s
    std::vector<int> timeToCompleteLevels;  // s allowed, >= 0, for levels 0..9

    // --- run time ------------------------------------------------------------
    float timeToCompleteLevel = 0;  // s left; below 0 the time is over
    int remainder = 0;              // the table entry in use, 0..9

    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef LevelFailPanel;   // shown when the time is over

    // --- lifecycle ---------------------------------------------------------
    void start() override;   // the time allowed for "Level"
    void update() override;  // the countdown step

    void checkContent(ph::ClassCheck& check) const;
};
