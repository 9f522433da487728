#pragma once
// The click of the level frame's buttons (Play, Pause, Resume, Restart, Home, Next,
// Take, Use), as the menu's buttons click: each button's first binding is Play. Its
// source is an ordinary one, so the sound setting silences it.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

class ButtonClick : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::AudioClipRef Click;          // the click, played once per press

    ph::Ref<ph::AudioSource> AS;     // on this object, found at wake

    void wake() override;

    // --- operations (buttons) ------------------------------------------------
    void Play();

    void checkContent(ph::ClassCheck& check) const;
};
