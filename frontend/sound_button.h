#pragma once
// The sound setting's toggle button: "sound_on" and the listener volume, which every
// sound but the background music follows.
#include "frontend/setting_button.h"

class SoundButton : public SettingButton {
protected:
    const char* key() const override;
    void setVolume(float volume) override;
    ph::Slider* slider() override;  // the SoundManager's
};
