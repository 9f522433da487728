#pragma once
// The sound setting's slider: the listener volume, "sound_on" and the sound button
// (frontend/setting_slider.h says what a drag does).
#include "platform/core/component.h"
#include "platform/ui/slider.h"

class SoundManager : public ph::Component {
public:
    ph::Ref<ph::Slider> m_soundSlider;  // on this object, found at start
    ph::ObjectRef m_soundButton;        // "SoundButton/Button" when active at start; may be absent

    void start() override;

    // --- operations (the slider's value changed) -------------------------------
    void SwitchSound();

    void checkContent(ph::ClassCheck& check) const;
};
