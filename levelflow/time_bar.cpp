/*
 * Counts a level's time down in update and, once it has run out, fails the level through the
 * controller's Instance. The static flag ads is armed at start and cleared by the first time-up
 * step, which keeps later updates from failing the level again.
 */
#include "levelflow/time_bar.h"

#include "levelflow/game_play_ui.h"
#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

bool TimeBar::ads = false;

const float TimeBar::kLimits[15] = {180, 240, 300, 300, 360, 420, 300, 80, 300, 300, 180, 180, 200, 240, 180};

void TimeBar::start() {
    ads = true;
    TimeUptext->setActive(false);
    const int level = world().getInt(saved::Level);
    // Outside levels 0..14 the scene's maxTime stands. If that is 0, the first update goes
    // straight to the time-up branch and never divides by it.
    if (saved::isPrankLevel(level)) maxTime = kLimits[level];
    timeLeft = maxTime;
}

void TimeBar::update() {
    if (timeLeft > 0) {
        // With 0.01 s left and a delta of 0.016 s this reaches -0.006; the time-up branch then
        // runs at the next update.
        timeLeft -= time().delta;
        if (timeBar) timeBar->setFill(timeLeft / maxTime);  // the image clamps the last, negative value
    } else if (ads) {
        // Cleared whatever happens below, so the level fails exactly once.
        ads = false;
        if (TimeUptext) TimeUptext->setActive(true);
        if (GamePlayUI::Instance) GamePlayUI::Instance->OnFail();
        // Needed here because OnFail stops the time but does not touch the look-at.
        setPlayerLookAt(world(), false);
    }
}

void TimeBar::checkContent(ph::ClassCheck& check) const {
    if (!check.target("timeBar")) check.fail("timeBar", "is required: the bar that empties");
    if (!check.target("TimeUptext")) check.fail("TimeUptext", "is required: the message shown when the time is up");
}

PH_COMPONENT(TimeBar, PH_FIELD(timeBar), PH_FIELD(maxTime), PH_FIELD(timeLeft), PH_FIELD(TimeUptext), PH_FIELD(ads),
             PH_CHECK(checkContent));
