#include "frontend/sound_manager.h"

#include <climits>
#include <cmath>

#include "frontend/sound_button.h"
#include "levelflow/saved_keys.h"
#include "platform/audio/audio.h"
#include "platform/core/world.h"

int storedSetting(float value) {
    if (!(value == value)) return 0;  // NaN
    const double t = std::trunc(double(value));
    return t >= double(INT_MAX) ? INT_MAX : t <= double(INT_MIN) ? INT_MIN : int(t);
}

void SoundManager::start() {
    m_soundSlider = object().getComponent<ph::Slider>();
    if (m_soundSlider) m_soundSlider->setValue(float(world().getInt(saved::sound_on)));  // calls nothing
    m_soundButton = world().find("SoundButton/Button");
}

void SoundManager::SwitchSound() {
    const float value = m_soundSlider->value;
    if (auto* audio = world().service<ph::Audio>()) audio->setVolume(value);
    world().setInt(saved::sound_on, storedSetting(value));
    if (m_soundButton)
        if (auto* button = m_soundButton->getComponent<SoundButton>()) button->ToggleSprite();
}

PH_COMPONENT(SoundManager, PH_FIELD(m_soundSlider), PH_FIELD(m_soundButton), PH_OP(SwitchSound));
