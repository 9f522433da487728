/*
 * Starts "Cry" and makes the bathroom swap in the same start call, with nothing left to do
 * afterwards.
 */
#include "teacher/teacher_controller_level3.h"

#include "platform/content/class_check.h"
#include "teacher/teacher_steps.h"

void TeacherControllerLevel3::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel3::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Cry");
    // Neither reference is tested for null here; checkContent is what demands both fields.
    Fire->setActive(true);
    TeacherInTab->setActive(false);
}

void TeacherControllerLevel3::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clip \"Cry\"");
    teacher::requireSwitched(check, {"Fire", "TeacherInTab"});
}

PH_COMPONENT(TeacherControllerLevel3, PH_FIELD(anim), PH_FIELD(Fire), PH_FIELD(TeacherInTab), PH_CHECK(checkContent));
