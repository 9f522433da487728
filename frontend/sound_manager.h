#pragma once
// The sound setting's slider. At its start it shows "sound_on" (0 or 1); a drag sets
// the listener volume to the value, saves the value truncated to a whole number (so
// only the right end, 1.0, saves on) and flips the sound button's flag and icon.
#include "platform/core/component.h"
#include "platform/ui/slider.h"

class SoundManager : public ph::Component {
public:
    ph::Ref<ph::Slider> m_soundSlider;  // on this object, found at start
    ph::ObjectRef m_soundButton;        // "SoundButton/Button" when active at start; may be absent

    void start() override;

    // --- operations (the slider's value changed) -------------------------------
    void SwitchSound();
};

// A slider value as the store keeps it: truncated toward zero, within the int range.
int storedSetting(float value);
