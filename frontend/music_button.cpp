/*
 * Supplies the key, audio source and slider that SettingButton's start and Toggle work on; with no
 * source or no MusicManager that step is skipped and the key is still saved.
 */
#include "frontend/music_button.h"

#include "frontend/background_music.h"
#include "frontend/music_manager.h"
#include "levelflow/saved_keys.h"
#include "platform/core/world.h"

const char* MusicButton::key() const { return saved::music_on; }

void MusicButton::setVolume(float volume) {
    if (ph::AudioSource* music = backgroundMusicSource(world())) music->volume = volume;
}

ph::Slider* MusicButton::slider() {
    MusicManager* manager = world().findComponent<MusicManager>();
    return manager ? manager->m_musicSlider.get() : nullptr;
}

PH_COMPONENT(MusicButton, PH_BASE(SettingButton));
