#pragma once
// A locked level's overlay in level select says no when tapped: a short "locked" sound
// on the menu's source (an ordinary one, so the sound setting governs it) and a shake
// of the tile from side to side, dying away, back to where it stood.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_rect.h"

class LockedLevel : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::AudioClipRef Locked;       // played once per tap
    ph::Ref<ph::AudioSource> AS;   // the source it plays on: the menu's; may be absent
    float shakeWidth = 14;         // canvas units, >= 0: the first swing
    float shakeTime = 0.3f;        // s of game time, > 0

    void wake() override;  // the place the tile rests at

    // --- operations (buttons) ------------------------------------------------
    void Tap();

    void checkContent(ph::ClassCheck& check) const;

private:
    ph::Routine shake();
    ph::Ref<ph::UIRect> rect_;
    ph::Vec2 rest_;
};
