/*
 * Ties a slider to the saved music setting by passing its key, button path and volume setter to
 * the shared slider functions.
 */
#include "frontend/music_manager.h"

#include "frontend/background_music.h"
#include "frontend/setting_slider.h"
#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"

void MusicManager::start() {
    startSettingSlider(*this, saved::music_on, "MusicButton/Button", m_musicSlider, m_musicButton);
}

void MusicManager::SwitchMusic() {
    // Needs the slider that start found. The lambda captures nothing, so it converts to the plain
    // function pointer switchSetting takes.
    switchSetting(*this, saved::music_on, *m_musicSlider, m_musicButton, [](ph::World& world, float volume) {
        if (ph::AudioSource* music = backgroundMusicSource(world)) music->volume = volume;
    });
}

void MusicManager::checkContent(ph::ClassCheck& check) const {
    if (check.object().findComponent(*ph::Registry::get().classFor(typeid(ph::Slider))) < 0)
        check.fail("needs a Slider on its object: the slider it reads");
}

PH_COMPONENT(MusicManager, PH_FIELD(m_musicSlider), PH_FIELD(m_musicButton), PH_OP(SwitchMusic), PH_CHECK(checkContent));
