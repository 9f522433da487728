/*
 * Runs on timers alone, with no contact handling. The start queues Shock and Shock queues
 * LevelComplete, so the level completes 1.3 + 2 = 3.3 s after the start.
 */
#include "teacher/teacher_controller5.h"

#include "levelflow/game_play_ui.h"
#include "platform/content/class_check.h"

void TeacherController5::wake() { anim = teacher::ownClips(*this); }

void TeacherController5::start() {
    anim = teacher::ownClips(*this);
    // Nothing in this class switches TableNewsPaper1 on, so the scene has to hold it active for
    // the pick-up to show it.
    TableNewsPaper->setActive(false);
    teacher::play(anim, "Pick");
    invoke("Shock", 1.3);
}

void TeacherController5::Shock() {
    TableNewsPaper1->setActive(false);
    TableNewsPaper2->setActive(true);
    teacher::play(anim, "Shock");
    invoke("LevelComplete", 2);
}

void TeacherController5::LevelComplete() {
    // Without a controller the completion is dropped, and nothing here tries again.
    if (GamePlayUI* controller = teacher::levelController(*this, "complete the level", reported_))
        controller->OnComplete();
}

void TeacherController5::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clips \"Pick\" and \"Shock\"");
    teacher::requireSwitched(check, {"TableNewsPaper", "TableNewsPaper1", "TableNewsPaper2"});
}

PH_COMPONENT(TeacherController5, PH_FIELD(FaceFrontCam), PH_FIELD(SideCam), PH_FIELD(anim), PH_FIELD(TableNewsPaper),
             PH_FIELD(TableNewsPaper1), PH_FIELD(TableNewsPaper2), PH_OP(Shock), PH_OP(LevelComplete),
             PH_CHECK(checkContent));
