#include "frontend/music_manager.h"

#include "frontend/background_music.h"
#include "frontend/music_button.h"
#include "frontend/sound_manager.h"
#include "levelflow/saved_keys.h"
#include "platform/core/world.h"

void MusicManager::start() {
    m_musicSlider = object().getComponent<ph::Slider>();
    if (m_musicSlider) m_musicSlider->setValue(float(world().getInt(saved::music_on)));  // calls nothing
    m_musicButton = world().find("MusicButton/Button");
}

void MusicManager::SwitchMusic() {
    const float value = m_musicSlider->value;
    if (ph::AudioSource* music = backgroundMusicSource(world())) music->volume = value;
    world().setInt(saved::music_on, storedSetting(value));
    if (m_musicButton)
        if (auto* button = m_musicButton->getComponent<MusicButton>()) button->ToggleSprite();
}

PH_COMPONENT(MusicManager, PH_FIELD(m_musicSlider), PH_FIELD(m_musicButton), PH_OP(SwitchMusic));
