#pragma once
// Level 10's closing cut-scene (root `LevelScene11`): the teacher walks to her chair,
// sits down at the "sit" volume and 0.5 s later breaks into tears.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

class TeacherControllerLevel11 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;  // the clip player on this object, taken at wake and start

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // the clip player, for a contact before the start
    void start() override;  // "Walking"
    void onTriggerEnter(ph::Collider& other) override;
    void onContactEnter(ph::Collider& other) override;

    // --- operations (delayed calls) ----------------------------------------
    void Reaction();  // "Cry"

    void checkContent(ph::ClassCheck& check) const;

private:
    void react(ph::Collider& other);
};
