/*
 * Supplies the saved key and the volume setter for music to SettingButton, which does the
 * toggling.
 */
#include "frontend/music_button.h"

#include "frontend/background_music.h"
#include "levelflow/saved_keys.h"

const char* MusicButton::key() const { return saved::music_on; }

void MusicButton::setVolume(float volume) {
    if (ph::AudioSource* music = backgroundMusicSource(world())) music->volume = volume;
}

PH_COMPONENT(MusicButton, PH_BASE(SettingButton));
