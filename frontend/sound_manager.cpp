/*
 * Connects the slider on its object to the saved sound setting and the listener volume, leaving
 * the order of the work to the shared slider functions.
 */
#include "frontend/sound_manager.h"

#include "frontend/setting_slider.h"
#include "levelflow/saved_keys.h"
#include "platform/audio/audio.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

void SoundManager::start() {
    startSettingSlider(*this, saved::sound_on, "SoundButton/Button", m_soundSlider, m_soundButton);
}

void SoundManager::SwitchSound() {
    switchSetting(*this, saved::sound_on, *m_soundSlider, m_soundButton, [](ph::World& world, float volume) {
        // The world arrives as a parameter because a capturing lambda would not convert to a
        // function pointer.
        if (auto* audio = world.service<ph::Audio>()) audio->setVolume(volume);
    });
}

void SoundManager::checkContent(ph::ClassCheck& check) const {
    // A negative index means the object has no Slider, which SwitchSound depends on.
    if (check.object().findComponent(*ph::Registry::get().classFor(typeid(ph::Slider))) < 0)
        check.fail("needs a Slider on its object: the slider it reads");
}

PH_COMPONENT(SoundManager, PH_FIELD(m_soundSlider), PH_FIELD(m_soundButton), PH_OP(SwitchSound), PH_CHECK(checkContent));
