#pragma once
// Level 12's closing cut-scene (root `Level13Scene`): the teacher walks into the
// kitchen and, at the "explode" volume, the planted bomb goes off. In one step the
// walking teacher, the bomb and the pan over it vanish and the explosion, its blast
// and the reacting teacher appear.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

class TeacherControllerLevel13 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;    // the clip player on this object, taken at wake and start
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef Explosion;         // the explosion's Particles, a burst at each switch-on
    ph::ObjectRef WalkingTeacher;    // this walking teacher's body
    ph::ObjectRef ReactionTeacher;   // the teacher's reaction
    ph::ObjectRef KitchenBomb;       // the planted bomb: the look-at's object of that name
    ph::ObjectRef LowerKitchenPan;   // the placed pan: the look-at's object of that name
    ph::ObjectRef BombSFX;           // its AudioSource plays the blast on enable

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // the clip player, for a contact before the start
    void start() override;  // "Walking"
    void onTriggerEnter(ph::Collider& other) override;
    void onContactEnter(ph::Collider& other) override;

    void checkContent(ph::ClassCheck& check) const;

private:
    void react(ph::Collider& other);
};
