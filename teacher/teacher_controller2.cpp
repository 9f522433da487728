/*
 * Passes the view from camera to camera as the teacher walks, then gives the scene over to play.
 * The start turns the rear camera on, react moves on to the front and then the side camera, and
 * the side volume also queues SceneOn. Each camera step switches off just the camera of the step
 * before, so the result depends on meeting "facecamon" before "sidecamon".
 */
#include "teacher/teacher_controller2.h"

#include "levelflow/game_play_ui.h"
#include "platform/content/class_check.h"
#include "platform/core/collider.h"

void TeacherController2::wake() { anim = teacher::ownClips(*this); }

void TeacherController2::start() {
    anim = teacher::ownClips(*this);
    BackAnimCam->setActive(true);
    teacher::play(anim, "Walking");
}

void TeacherController2::onTriggerEnter(ph::Collider& other) { react(other); }
void TeacherController2::onContactEnter(ph::Collider& other) { react(other); }

void TeacherController2::react(ph::Collider& other) {
    const ph::Object& o = other.object();
    if (o.compareTag("facecamon")) {
        FaceFrontCam->setActive(true);
        BackAnimCam->setActive(false);
    }
    if (o.compareTag("sidecamon")) {
        SideCam->setActive(true);
        // BackAnimCam is not touched here: had she missed "facecamon", it would still be on beside
        // SideCam.
        FaceFrontCam->setActive(false);
        teacher::play(anim, "Idle");
        TableNewspaper->setActive(true);
        HandNewspaper->setActive(false);
        // The pose, the paper and the side view change at once; the delay keeps them on screen
        // before SceneOn takes the stage away.
        invoke("SceneOn", 1.5);
    }
    if (o.compareTag("dooranim")) teacher::openDoor(*this, "maindoor", reported_);
}

void TeacherController2::SceneOn() {
    Scene2->setActive(false);
    Scene3->setActive(true);
    Player->setActive(true);
    Frame->setActive(true);
    PlayerControls->setActive(true);
    setPlayerLookAt(world(), true);  // finds the player just switched on
}

void TeacherController2::checkContent(ph::ClassCheck& check) const {
    teacher::requireClipPlayer(check, "the clips \"Walking\" and \"Idle\"");
    teacher::requireContactBody(check, "the volumes \"facecamon\", \"sidecamon\" and \"dooranim\"");
    teacher::requireSwitched(check, {"FaceFrontCam", "BackAnimCam", "SideCam", "TableNewspaper", "HandNewspaper",
                                     "Scene2", "Scene3", "Player", "PlayerControls", "Frame"});
}

PH_COMPONENT(TeacherController2, PH_FIELD(anim), PH_FIELD(FaceFrontCam), PH_FIELD(BackAnimCam), PH_FIELD(SideCam),
             PH_FIELD(TableNewspaper), PH_FIELD(HandNewspaper), PH_FIELD(Scene2), PH_FIELD(Scene3), PH_FIELD(Player),
             PH_FIELD(PlayerControls), PH_FIELD(Frame), PH_OP(SceneOn), PH_CHECK(checkContent));
