/*
 * Walks from start and answers both trigger and solid contacts through one handler, which picks
 * out a single tag.
 */
#include "teacher/teacher_controller_level6.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"
#include "teacher/teacher_steps.h"

void TeacherControllerLevel6::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel6::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
}

void TeacherControllerLevel6::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherControllerLevel6::onContactEnter(ph::Collider& other) { react(other); }

void TeacherControllerLevel6::react(ph::Collider& other) {
    // No state is kept between contacts, so each matching volume calls play again; other tags
    // leave the current clip alone.
    if (other.object().compareTag("Disappointed")) teacher::play(anim, "Disappointed");
}

void TeacherControllerLevel6::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clips \"Walking\" and \"Disappointed\"");
    teacher::requireContactBody(check, "the volume \"Disappointed\"");
}

PH_COMPONENT(TeacherControllerLevel6, PH_FIELD(anim), PH_CHECK(checkContent));
