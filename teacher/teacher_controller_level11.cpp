/*
 * Takes the teacher through three clips: "Walking" from the start, "Sit" when she touches the
 * volume, and "Cry" from a delayed call. Both kinds of contact reach react, and Reaction changes
 * nothing but the clip.
 */
#include "teacher/teacher_controller_level11.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"
#include "teacher/teacher_steps.h"

void TeacherControllerLevel11::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel11::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
}

void TeacherControllerLevel11::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherControllerLevel11::onContactEnter(ph::Collider& other) { react(other); }

void TeacherControllerLevel11::react(ph::Collider& other) {
    if (other.object().compareTag("sit")) {
        teacher::play(anim, "Sit");
        // The half second counts from the touch, so "Cry" is asked for whether or not "Sit" has
        // finished.
        invoke("Reaction", 0.5);
    }
}

void TeacherControllerLevel11::Reaction() { teacher::play(anim, "Cry"); }

void TeacherControllerLevel11::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clips \"Walking\", \"Sit\" and \"Cry\"");
    teacher::requireContactBody(check, "the volume \"sit\"");
}

PH_COMPONENT(TeacherControllerLevel11, PH_FIELD(anim), PH_OP(Reaction), PH_CHECK(checkContent));
