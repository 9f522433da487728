#pragma once
// The music setting's slider: the "BackgroundMusic" object's source volume, "music_on"
// and the music button (frontend/setting_slider.h says what a drag does).
#include "platform/core/component.h"
#include "platform/ui/slider.h"

class MusicManager : public ph::Component {
public:
    ph::Ref<ph::Slider> m_musicSlider;  // on this object, found at start
    ph::ObjectRef m_musicButton;        // "MusicButton/Button" when active at start; may be absent

    void start() override;

    // --- operations (the slider's value changed) -------------------------------
    void SwitchMusic();

    void checkContent(ph::ClassCheck& check) const;
};
