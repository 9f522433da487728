#pragma once
// Level 3's outro, stage 1 (stage root Scene4), entered through the exit zone: the
// teacher walks to the table and sits down at the "sit" volume, the side camera takes
// over, and 1.5 s later stage 2 (Scene5) follows.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"
#include "teacher/teacher_steps.h"

class TeacherController4 : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef FaceFrontCam;    // camera facing her
    ph::ObjectRef SideCam;         // camera from the side
    ph::Ref<ph::ClipPlayer> anim;  // the clip player on this object, taken at wake and start
    ph::ObjectRef Scene4;          // this stage's root
    ph::ObjectRef Scene5;          // the next stage's root

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // the clip player, for a contact before the start
    void start() override;  // "Walking"
    void onTriggerEnter(ph::Collider& other) override;
    void onContactEnter(ph::Collider& other) override;

    // --- operations (delayed calls) ----------------------------------------
    void SceneActive();  // Scene4 off, Scene5 on

    void checkContent(ph::ClassCheck& check) const;

private:
    void react(ph::Collider& other);
};
