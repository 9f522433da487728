#pragma once
// Level 3's playable part (stage root Scene3): the teacher walks about the house while
// the player sets the trap, switching the cameras and opening the inner door on her
// way. Touching the player catches it: the caught-player teacher is shown, the player
// and its controls go off at once, and she herself goes 0.1 s later, so she catches at
// most once. The exit zone switches her stage off, and with it her catch.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"
#include "teacher/teacher_steps.h"

class TeacherController3 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;    // the clip player on this object, taken at wake and start
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef FaceFrontCam;      // camera facing her
    ph::ObjectRef SideCam;           // camera from the side
    ph::ObjectRef Player;            // the first-person player
    ph::ObjectRef PlayerControls;    // the on-screen controls
    ph::ObjectRef LevelFailTeacher;  // the caught-player teacher, inactive until the catch

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // the clip player, for a contact before the start
    void start() override;  // "Walking"
    void onTriggerEnter(ph::Collider& other) override;
    void onContactEnter(ph::Collider& other) override;  // the player's controller is solid

    // --- operations (delayed calls) ----------------------------------------
    void Wait();  // her own object off

    void checkContent(ph::ClassCheck& check) const;

private:
    void react(ph::Collider& other);
    teacher::Reported reported_;
};
