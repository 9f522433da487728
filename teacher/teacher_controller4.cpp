/*
 * Ends the teacher's walk with a seated shot and then swaps the stage roots. The "sit" volume
 * changes clip and camera in the same call and queues SceneActive. Either kind of contact can
 * start this, since both go to react.
 */
#include "teacher/teacher_controller4.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"

void TeacherController4::wake() { anim = teacher::ownClips(*this); }

void TeacherController4::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
}

void TeacherController4::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherController4::onContactEnter(ph::Collider& other) { react(other); }

void TeacherController4::react(ph::Collider& other) {
    if (other.object().compareTag("sit")) {
        teacher::play(anim, "Sit");
        FaceFrontCam->setActive(false);
        SideCam->setActive(true);
        // The time counts from the touch, not from the end of the clip, so a "Sit" clip longer
        // than 1.5 s is not seen to its end.
        invoke("SceneActive", 1.5);
    }
}

void TeacherController4::SceneActive() {
    Scene4->setActive(false);
    Scene5->setActive(true);
}

void TeacherController4::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clips \"Walking\" and \"Sit\"");
    teacher::requireContactBody(check, "the volume \"sit\"");
    teacher::requireSwitched(check, {"FaceFrontCam", "SideCam", "Scene4", "Scene5"});
}

PH_COMPONENT(TeacherController4, PH_FIELD(FaceFrontCam), PH_FIELD(SideCam), PH_FIELD(anim), PH_FIELD(Scene4),
             PH_FIELD(Scene5), PH_OP(SceneActive), PH_CHECK(checkContent));
