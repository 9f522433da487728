#pragma once
// Level 3's intro, stage 1 (stage root Scene1): the teacher walks in, picks the
// newspaper up from the ground at the "newspaper" volume, opens the inner door at a
// "dooranim" volume, and 5 s after the newspaper hands over to stage 2 (Scene2).
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"
#include "teacher/teacher_steps.h"

class TeacherController1 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;    // the clip player on this object, taken at wake and start
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef Scene1;            // this stage's root, switched off by fadewait
    ph::ObjectRef Scene2;            // the next stage's root, switched on by fadewait
    ph::ObjectRef NewsPaperGround;   // the paper lying on the ground
    ph::ObjectRef NewsPaperHand;     // the paper in her hand

    // --- lifecycle ---------------------------------------------------------
    // A stage switched on by a delayed call can report a contact in that frame's
    // physics step, before its start: so the clip player is taken at wake too.
    void wake() override;
    void start() override;  // "Walking"
    void onTriggerEnter(ph::Collider& other) override;
    void onContactEnter(ph::Collider& other) override;

    // --- operations (delayed calls) ----------------------------------------
    void Newspaper();  // the paper from the ground into her hand

    // Waits 5 s of game time once, then Scene1 off and Scene2 on. Owned by this teacher,
    // so a second copy still waiting ends with the first one's switch.
    ph::Routine fadewait();

    void checkContent(ph::ClassCheck& check) const;

private:
    void react(ph::Collider& other);
    teacher::Reported reported_;
};
