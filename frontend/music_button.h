#pragma once
// The music setting's toggle button: "music_on" and the volume of the source on the
// object named "BackgroundMusic" (not the listener volume).
#include "frontend/setting_button.h"

class MusicButton : public SettingButton {
protected:
    const char* key() const override;
    void setVolume(float volume) override;
    ph::Slider* slider() override;  // the MusicManager's
};
