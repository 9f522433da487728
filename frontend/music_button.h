#pragma once
// The music setting's toggle button: as SoundButton, with "music_on" and the volume of
// the "BackgroundMusic" object's source instead of the listener volume.
#include "frontend/sprite_swapper.h"
#include "platform/core/component.h"

class MusicButton : public ph::Component {
public:
    ph::Ref<SpriteSwapper> m_spriteSwapper;  // on this object, found at start
    bool m_on = false;                       // the button's idea of the setting

    void start() override;

    // --- operations ----------------------------------------------------------
    void Toggle();
    void ToggleSprite();
};
