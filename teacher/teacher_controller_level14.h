#pragma once
// Level 13's closing cut-scene (root `Level14Scene`): the teacher walks to the sawn
// chair, sits down at the "sit" volume, and 0.3 s later the chair breaks under her: the
// whole chair and the walking teacher give way to the broken chair and the reacting
// teacher, in one step.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

class TeacherControllerLevel14 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;   // the clip player on this object, taken at wake and start
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef WalkingTeacher;   // this walking teacher's body
    ph::ObjectRef ReactionTeacher;  // the teacher's reaction
    ph::ObjectRef Chair;            // the sawn chair, whole
    ph::ObjectRef BrokenChair;      // the chair broken

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // the clip player, for a contact before the start
    void start() override;  // "Walking"
    void onTriggerEnter(ph::Collider& other) override;
    void onContactEnter(ph::Collider& other) override;

    // --- operations (delayed calls) ----------------------------------------
    void Reaction();  // the chair breaks, the teachers swap

    void checkContent(ph::ClassCheck& check) const;

private:
    void react(ph::Collider& other);
};
