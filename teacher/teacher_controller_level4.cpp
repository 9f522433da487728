/*
 * Refreshes at start the clip player taken at wake and plays "Cry" on it; no contact, delay or
 * scene object is involved, so the content check asks only for a ClipPlayer.
 */
#include "teacher/teacher_controller_level4.h"

#include "platform/content/class_check.h"
#include "teacher/teacher_steps.h"

void TeacherControllerLevel4::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel4::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Cry");
}

void TeacherControllerLevel4::checkContent(ph::ClassCheck& check) const { teacher::requireClipPlayer(check, "the clip \"Cry\""); }

PH_COMPONENT(TeacherControllerLevel4, PH_FIELD(anim), PH_CHECK(checkContent));
