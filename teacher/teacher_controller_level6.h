#pragma once
// Level 5's closing cut-scene (root `Level6Scene`): the teacher walks to her study and
// is disappointed at each "Disappointed" volume: her book is gone.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

class TeacherControllerLevel6 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;  // the clip player on this object, taken at wake and start

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // the clip player, for a contact before the start
    void start() override;  // "Walking"
    void onTriggerEnter(ph::Collider& other) override;
    void onContactEnter(ph::Collider& other) override;

    void checkContent(ph::ClassCheck& check) const;

private:
    void react(ph::Collider& other);
};
