/*
 * Plays one clip at start and hands over to a second by a delayed call, with no contact involved.
 */
#include "teacher/teacher_controller_level5.h"

#include "platform/content/class_check.h"
#include "teacher/teacher_steps.h"

void TeacherControllerLevel5::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel5::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
    // The 7 s count from start, not wake; the string must match the operation registered with
    // PH_OP.
    invoke("CryAnim", 7);
}

void TeacherControllerLevel5::CryAnim() { teacher::play(anim, "Cry"); }

void TeacherControllerLevel5::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clips \"Walking\" and \"Cry\"");
}

PH_COMPONENT(TeacherControllerLevel5, PH_FIELD(anim), PH_OP(CryAnim), PH_CHECK(checkContent));
