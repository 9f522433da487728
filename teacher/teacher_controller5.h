#pragma once
// Level 3's outro, stage 2 (stage root Scene5): seated at the table, the teacher picks
// the newspaper up, the trap under it snaps 1.3 s later, and 2 s after her shock the
// level is complete. The only prank teacher that completes a level herself: it does not
// pass through the look-at's completion, so "maindoorunlock" is left as it is.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"
#include "teacher/teacher_steps.h"

class TeacherController5 : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef FaceFrontCam;     // declared for the scene; not used
    ph::ObjectRef SideCam;          // declared for the scene; not used
    ph::Ref<ph::ClipPlayer> anim;   // the clip player on this object, taken at wake and start
    ph::ObjectRef TableNewsPaper;   // the paper lying on the table, hidden at start
    ph::ObjectRef TableNewsPaper1;  // the paper as she picks it up
    ph::ObjectRef TableNewsPaper2;  // the paper after the trap has snapped

    // --- lifecycle ---------------------------------------------------------
    void wake() override;
    void start() override;  // TableNewsPaper off, "Pick", "Shock" in 1.3 s

    // --- operations (delayed calls) ----------------------------------------
    void Shock();          // the snapped paper, "Shock", "LevelComplete" in 2 s
    void LevelComplete();  // the level controller completes the level

    void checkContent(ph::ClassCheck& check) const;

private:
    teacher::Reported reported_;
};
