/*
 * Starts the walking clip, then waits for a trigger or solid contact tagged "sit", which plays the
 * sitting clip and schedules the object swap that ends the sequence.
 */
#include "teacher/teacher_controller_level14.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"
#include "teacher/teacher_steps.h"

void TeacherControllerLevel14::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel14::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
}

void TeacherControllerLevel14::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherControllerLevel14::onContactEnter(ph::Collider& other) { react(other); }

void TeacherControllerLevel14::react(ph::Collider& other) {
    if (other.object().compareTag("sit")) {
        teacher::play(anim, "Sit");
        // The operation is looked up by name, so this string must match the method registered with
        // PH_OP below. A second "sit" contact queues another call, which sets the same four states
        // again.
        invoke("Reaction", 0.3);
    }
}

void TeacherControllerLevel14::Reaction() {
    Chair->setActive(false);
    WalkingTeacher->setActive(false);  // usually this object: the step runs on
    BrokenChair->setActive(true);
    ReactionTeacher->setActive(true);
}

void TeacherControllerLevel14::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clips \"Walking\" and \"Sit\"");
    teacher::requireContactBody(check, "the volume \"sit\"");
    // Reaction uses these four without a null test; the strings must match the PH_FIELD names.
    teacher::requireSwitched(check, {"WalkingTeacher", "ReactionTeacher", "Chair", "BrokenChair"});
}

PH_COMPONENT(TeacherControllerLevel14, PH_FIELD(anim), PH_FIELD(WalkingTeacher), PH_FIELD(ReactionTeacher),
             PH_FIELD(Chair), PH_FIELD(BrokenChair), PH_OP(Reaction), PH_CHECK(checkContent));
