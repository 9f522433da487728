#pragma once
// The decorative teacher of the main menu: she walks from the menu's first frame and
// breaks into a dance whenever she walks into a volume tagged "salsa". Her object needs
// a kinematic RigidBody and a collider, so the volumes report her.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

class TeacherMainMenu : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;  // the clip player on this object, taken at start

    void start() override;  // "Walking"
    void onTriggerEnter(ph::Collider& other) override;  // "Salsa" in a "salsa" volume

    void checkContent(ph::ClassCheck& check) const;
};
