/*
 * Turns a touch by an object tagged "Player" into a catch. Trigger and solid contacts both go to
 * react, which gives the shared helper this teacher and the three scene references. Wait is the
 * delayed last step, and it removes her.
 */
#include "teacher/teacher_controller_level1.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"

void TeacherControllerLevel1::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel1::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
}

void TeacherControllerLevel1::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherControllerLevel1::onContactEnter(ph::Collider& other) { react(other); }

void TeacherControllerLevel1::react(ph::Collider& other) {
    if (other.object().compareTag("Player")) teacher::catchPlayer(*this, LevelFailTeacher, Player, PlayerControls);
}

// Switching off her whole object, not just this component, makes her body and collider go
// together.
void TeacherControllerLevel1::Wait() { object().setActive(false); }

void TeacherControllerLevel1::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clip \"Walking\"");
    teacher::requireContactBody(check, "the player");
    teacher::requireSwitched(check, {"Player", "PlayerControls"});
    teacher::requireCaughtTeacher(check);
}

PH_COMPONENT(TeacherControllerLevel1, PH_FIELD(anim), PH_FIELD(LevelFailTeacher), PH_FIELD(Player),
             PH_FIELD(PlayerControls), PH_OP(Wait), PH_CHECK(checkContent));
