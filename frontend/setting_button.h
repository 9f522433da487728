#pragma once
// What the sound and the music toggle buttons share. A button keeps its own idea of its
// setting, read from the store at its start and afterwards only flipped: by its press
// (Toggle: the volume and the saved key follow) or by its setting's slider
// (ToggleSprite: the icon follows, nothing is saved). Toggle leaves the icon alone: the
// scene binds the press to the swapper's SwapSprite as well. Toggle also moves its
// setting's slider to match (from code: the slider calls no one), so a later drag of
// the slider to where the press left it changes nothing and cannot flip the icon away
// from the saved state. Only its kinds are placed.
#include "frontend/sprite_swapper.h"
#include "platform/core/component.h"
#include "platform/ui/slider.h"

class SettingButton : public ph::Component {
public:
    ph::Ref<SpriteSwapper> m_spriteSwapper;  // on this object, found at start
    bool m_on = false;                       // the button's idea of the setting

    // m_on from the saved key; a setting that is off starts with the off icon. The
    // volume is not touched here.
    void start() override;

    // --- operations ----------------------------------------------------------
    void Toggle();
    void ToggleSprite();

protected:
    virtual const char* key() const = 0;          // the saved setting, 1 on, 0 off
    virtual void setVolume(float volume) = 0;     // 0..1
    virtual ph::Slider* slider() = 0;             // its setting's slider; null when there is none
};
