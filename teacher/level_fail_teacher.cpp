/*
 * Places the caught-player teacher and then fails the level through its controller. The start
 * moves her and queues OnFail by name; when the delay is over, OnFail looks the controller up and
 * passes the failure on. If none is found, nothing more happens.
 */
#include "teacher/level_fail_teacher.h"

#include "levelflow/game_play_ui.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

void LevelFailTeacher::start() {
    if (ph::Object* spot = world().findWithTag("caught")) {
        object().setPosition(spot->position());
        object().setRotation(spot->rotation());
    } else {
        // The catch must still fail the level: she stays where she is.
        log(object().path() + " (LevelFailTeacher): no active object tagged \"caught\"; she stays where she is");
    }
    invoke("OnFail", 3);
}

void LevelFailTeacher::OnFail() {
    if (GamePlayUI* controller = teacher::levelController(*this, "fail the level", reported_)) controller->OnFail();
}

void LevelFailTeacher::checkContent(ph::ClassCheck& check) const {
    if (check.objectsTagged("caught").empty())
        check.fail("needs an object tagged \"caught\" in the scene: the spot she takes when she is switched on");
}

// invoke refers to OnFail by a string, so a rename must change that string and this entry
// together.
PH_COMPONENT(LevelFailTeacher, PH_OP(OnFail), PH_CHECK(checkContent));
