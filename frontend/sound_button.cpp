/*
 * Points the shared toggle at the sound key, the audio service's volume and the SoundManager's
 * slider; a missing service or manager skips just its own step of Toggle.
 */
#include "frontend/sound_button.h"

#include "frontend/sound_manager.h"
#include "levelflow/saved_keys.h"
#include "platform/audio/audio.h"
#include "platform/core/world.h"

const char* SoundButton::key() const { return saved::sound_on; }

void SoundButton::setVolume(float volume) {
    if (auto* audio = world().service<ph::Audio>()) audio->setVolume(volume);
}

ph::Slider* SoundButton::slider() {
    SoundManager* manager = world().findComponent<SoundManager>();
    return manager ? manager->m_soundSlider.get() : nullptr;
}

PH_COMPONENT(SoundButton, PH_BASE(SettingButton));
