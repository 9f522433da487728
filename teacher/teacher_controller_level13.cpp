/*
 * Swaps one set of objects for another when the walking teacher touches the "explode" volume. Both
 * kinds of contact go to react, which does the whole swap in a single call with no timer. The
 * scene references must all be set, as react uses them without testing them.
 */
#include "teacher/teacher_controller_level13.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"
#include "teacher/teacher_steps.h"

void TeacherControllerLevel13::wake() { anim = teacher::ownClips(*this); }

void TeacherControllerLevel13::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
}

void TeacherControllerLevel13::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherControllerLevel13::onContactEnter(ph::Collider& other) { react(other); }

void TeacherControllerLevel13::react(ph::Collider& other) {
    if (other.object().compareTag("explode")) {
        // WalkingTeacher is usually this object: switching it off lets the step run on.
        WalkingTeacher->setActive(false);
        KitchenBomb->setActive(false);
        LowerKitchenPan->setActive(false);
        Explosion->setActive(true);
        BombSFX->setActive(true);
        // ReactionTeacher must not sit under WalkingTeacher, which is off by now: a child of an
        // inactive object would stay hidden. The same goes for Explosion and BombSFX.
        ReactionTeacher->setActive(true);
    }
}

void TeacherControllerLevel13::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clip \"Walking\"");
    teacher::requireContactBody(check, "the volume \"explode\"");
    teacher::requireSwitched(check, {"Explosion", "WalkingTeacher", "ReactionTeacher", "KitchenBomb", "LowerKitchenPan",
                                     "BombSFX"});
}

PH_COMPONENT(TeacherControllerLevel13, PH_FIELD(anim), PH_FIELD(Explosion), PH_FIELD(WalkingTeacher),
             PH_FIELD(ReactionTeacher), PH_FIELD(KitchenBomb), PH_FIELD(LowerKitchenPan), PH_FIELD(BombSFX),
             PH_CHECK(checkContent));
