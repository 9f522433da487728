#pragma once
// Level 7's closing cut-scene (root `CutSceneLevel8`): the teacher walks in; at a
// "facecamon" volume the front camera takes over and she cries, at a "sidecamon" volume
// the side camera takes over, the closed main door is hidden and the real one swings
// open.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"
#include "teacher/teacher_steps.h"

class TeacherControllerLevel8 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;  // the clip player on this object, taken at wake and start
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef FaceFrontCam;    // camera facing her
    ph::ObjectRef SideCam;         // camera from the side
    ph::ObjectRef MainDoorOFF;     // the main door shown shut, hidden as the real one opens

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // the clip player, for a contact before the start
    void start() override;  // "Walking"
    void onTriggerEnter(ph::Collider& other) override;
    void onContactEnter(ph::Collider& other) override;

    void checkContent(ph::ClassCheck& check) const;

private:
    void react(ph::Collider& other);
    teacher::Reported reported_;
};
