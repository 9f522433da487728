#pragma once
// The sound setting's toggle button. It keeps its own idea of the setting, read from
// "sound_on" at its start and afterwards only flipped: by its press (Toggle, which sets
// the listener volume and saves) or by the sound slider (ToggleSprite, which swaps the
// icon and saves nothing). Toggle leaves the icon alone: the scene binds the press to
// the swapper's SwapSprite as well.
#include "frontend/sprite_swapper.h"
#include "platform/core/component.h"

class SoundButton : public ph::Component {
public:
    ph::Ref<SpriteSwapper> m_spriteSwapper;  // on this object, found at start
    bool m_on = false;                       // the button's idea of the setting

    void start() override;

    // --- operations ----------------------------------------------------------
    void Toggle();
    void ToggleSprite();
};
