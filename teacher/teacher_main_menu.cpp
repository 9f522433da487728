/*
 * Plays its clips through the ClipPlayer found at start, and registers the class with its field
 * and content check.
 */
#include "teacher/teacher_main_menu.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"

void TeacherMainMenu::start() {
    anim = object().getComponent<ph::ClipPlayer>();
    if (anim) anim->Play("Walking");
}

void TeacherMainMenu::onTriggerEnter(ph::Collider& other) {
    // Nothing here returns to \"Walking\": once started, the dance is not replaced by this class.
    if (anim && other.object().compareTag("salsa")) anim->Play("Salsa");
}

void TeacherMainMenu::checkContent(ph::ClassCheck& check) const {
    if (check.object().findComponent(*ph::Registry::get().classFor(typeid(ph::ClipPlayer))) < 0)
        check.fail("needs a ClipPlayer on its object: the clips \"Walking\" and \"Salsa\" it plays");
}

PH_COMPONENT(TeacherMainMenu, PH_FIELD(anim), PH_CHECK(checkContent));
