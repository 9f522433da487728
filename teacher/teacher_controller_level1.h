#pragma once
// A teacher who walks about a prank level during play and must not meet the player:
// touching it catches it. The caught-player teacher is shown, the player and its
// controls go off at once, and she herself goes 0.1 s later, so she catches at most
// once. Her level's scene switch turns her off, and with her the catch.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"
#include "teacher/teacher_steps.h"

class TeacherControllerLevel1 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;    // the clip player on this object, taken at wake and start
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef LevelFailTeacher;  // the caught-player teacher, inactive until the catch
    ph::ObjectRef Player;            // the first-person player
    ph::ObjectRef PlayerControls;    // the on-screen controls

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
};
