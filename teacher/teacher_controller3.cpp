/*
 * Reacts to four tags while the teacher walks: two swap the cameras, one opens a door and one
 * catches the player. Both kinds of contact share react, so a catch does not depend on which kind
 * the player's collider reports. The two camera cases mirror each other, so those volumes can be
 * passed in either order and more than once.
 */
#include "teacher/teacher_controller3.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"

void TeacherController3::wake() { anim = teacher::ownClips(*this); }

void TeacherController3::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
}

void TeacherController3::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherController3::onContactEnter(ph::Collider& other) { react(other); }

void TeacherController3::react(ph::Collider& other) {
    const ph::Object& o = other.object();
    if (o.compareTag("facecamon")) {
        FaceFrontCam->setActive(true);
        SideCam->setActive(false);
    }
    if (o.compareTag("dooranim")) teacher::openDoor(*this, "door", reported_);
    if (o.compareTag("sidecamon")) {
        SideCam->setActive(true);
        FaceFrontCam->setActive(false);
    }
    // LevelFailTeacher is this class's object reference, not the component type of the same name.
    if (o.compareTag("Player")) teacher::catchPlayer(*this, LevelFailTeacher, Player, PlayerControls);
}

// No method here calls this directly; it is the delayed step that takes her away after a catch.
void TeacherController3::Wait() { object().setActive(false); }

void TeacherController3::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clip \"Walking\"");
    teacher::requireContactBody(check, "the volumes \"facecamon\", \"dooranim\" and \"sidecamon\" and the player");
    teacher::requireSwitched(check, {"FaceFrontCam", "SideCam", "Player", "PlayerControls"});
    teacher::requireCaughtTeacher(check);
}

PH_COMPONENT(TeacherController3, PH_FIELD(anim), PH_FIELD(FaceFrontCam), PH_FIELD(SideCam), PH_FIELD(Player),
             PH_FIELD(PlayerControls), PH_FIELD(LevelFailTeacher), PH_OP(Wait), PH_CHECK(checkContent));
