#pragma once
// Level 3's intro, stage 2 (stage root Scene2): the teacher walks through the house
// followed by the cameras ("facecamon", "sidecamon"), opens the main door at a
// "dooranim" volume, puts the newspaper on the table at "sidecamon", and 1.5 s later
// hands the level to the player: stage 3 (Scene3), the player, its controls and frame,
// and the player's look-at.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"
#include "teacher/teacher_steps.h"

class TeacherController2 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;   // the clip player on this object, taken at wake and start
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef FaceFrontCam;     // camera facing her
    ph::ObjectRef BackAnimCam;      // camera following from behind; on at start
    ph::ObjectRef SideCam;          // camera from the side
    ph::ObjectRef TableNewspaper;   // the paper put down on the table
    ph::ObjectRef HandNewspaper;    // the paper in her hand
    ph::ObjectRef Scene2;           // this stage's root
    ph::ObjectRef Scene3;           // the playable part's root
    ph::ObjectRef Player;           // the first-person player
    ph::ObjectRef PlayerControls;   // the on-screen controls
    ph::ObjectRef Frame;            // the on-screen frame shown with the player

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // the clip player, for a contact before the start
    void start() override;  // BackAnimCam on, "Walking"
    void onTriggerEnter(ph::Collider& other) override;
    void onContactEnter(ph::Collider& other) override;

    // --- operations (delayed calls) ----------------------------------------
    void SceneOn();  // play begins

    void checkContent(ph::ClassCheck& check) const;

private:
    void react(ph::Collider& other);
    teacher::Reported reported_;
};
