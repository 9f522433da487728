/*
 * Fetches the clip player at wake and again at start, then plays "Laying"; no contact or delayed
 * call changes the clip afterwards.
 */
#include "teacher/teacher_controller_level2.h"

#include "platform/content/class_check.h"
#include "teacher/teacher_steps.h"

void TeacherControllerLevel2::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel2::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Laying");
}

void TeacherControllerLevel2::checkContent(ph::ClassCheck& check) const { teacher::requireClipPlayer(check, "the clip \"Laying\""); }

PH_COMPONENT(TeacherControllerLevel2, PH_FIELD(anim), PH_CHECK(checkContent));
