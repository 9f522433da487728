/*
 * Runs a timed hand-over that begins when the teacher touches a volume. Trigger and solid contacts
 * both go to react, where the newspaper tag starts two clocks in the same call: Newspaper swaps
 * the paper and fadewait changes the stage. The door tag is tested separately and touches neither
 * clock.
 */
#include "teacher/teacher_controller1.h"

#include "platform/content/class_check.h"
#include "platform/core/collider.h"

void TeacherController1::wake() { anim = teacher::ownClips(*this); }

void TeacherController1::start() {
    anim = teacher::ownClips(*this);
    teacher::play(anim, "Walking");
}

void TeacherController1::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherController1::onContactEnter(ph::Collider& other) { react(other); }

void TeacherController1::react(ph::Collider& other) {
    const ph::Object& o = other.object();
    if (o.compareTag("newspaper")) {
        teacher::play(anim, "Picking Up");
        startRoutine(fadewait());
        // This delay must stay below the wait in fadewait: with 2.5 s against 5 s, the paper is in
        // her hand for the last 2.5 s of the stage.
        invoke("Newspaper", 2.5);
    }
    if (o.compareTag("dooranim")) teacher::openDoor(*this, "door", reported_);
}

void TeacherController1::Newspaper() {
    NewsPaperGround->setActive(false);
    NewsPaperHand->setActive(true);
}

ph::Routine TeacherController1::fadewait() {
    co_await ph::waitSeconds(5);
    Scene1->setActive(false);  // ends this routine, and any other of hers, after this step
    Scene2->setActive(true);
}

void TeacherController1::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clips \"Walking\" and \"Picking Up\"");
    teacher::requireContactBody(check, "the volumes \"newspaper\" and \"dooranim\"");
    teacher::requireSwitched(check, {"Scene1", "Scene2", "NewsPaperGround", "NewsPaperHand"});
}

PH_COMPONENT(TeacherController1, PH_FIELD(anim), PH_FIELD(Scene1), PH_FIELD(Scene2), PH_FIELD(NewsPaperGround),
             PH_FIELD(NewsPaperHand), PH_OP(Newspaper), PH_CHECK(checkContent));
