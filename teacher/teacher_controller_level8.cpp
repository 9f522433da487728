/*
 * Walks from start, then lets two tagged volumes drive the scene through one handler: one brings
 * the front camera and the crying clip, the other the side camera and the door.
 */
#include "teacher/teacher_controller_level8.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"

void TeacherControllerLevel8::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel8::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
}

void TeacherControllerLevel8::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherControllerLevel8::onContactEnter(ph::Collider& other) { react(other); }

void TeacherControllerLevel8::react(ph::Collider& other) {
    const ph::Object& o = other.object();
    if (o.compareTag("facecamon")) {
        // The new camera goes on before the old one goes off, here and in the other branch, so one
        // of the two is active throughout.
        FaceFrontCam->setActive(true);
        SideCam->setActive(false);
        teacher::play(anim, "Cry");
    }
    if (o.compareTag("sidecamon")) {
        SideCam->setActive(true);
        FaceFrontCam->setActive(false);
        MainDoorOFF->setActive(false);
        // Runs after MainDoorOFF is hidden, because openDoor looks for an active object; reported_
        // keeps a missing door to one log line.
        teacher::openDoor(*this, "maindoor", reported_);
    }
}

void TeacherControllerLevel8::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clips \"Walking\" and \"Cry\"");
    teacher::requireContactBody(check, "the volumes \"facecamon\" and \"sidecamon\"");
    teacher::requireSwitched(check, {"FaceFrontCam", "SideCam", "MainDoorOFF"});
}

PH_COMPONENT(TeacherControllerLevel8, PH_FIELD(anim), PH_FIELD(FaceFrontCam), PH_FIELD(SideCam),
             PH_FIELD(MainDoorOFF), PH_CHECK(checkContent));
