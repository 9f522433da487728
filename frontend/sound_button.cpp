#include "frontend/sound_button.h"

#include "levelflow/saved_keys.h"
#include "platform/audio/audio.h"
#include "platform/core/world.h"

void SoundButton::start() {
    m_spriteSwapper = object().getComponent<SpriteSwapper>();
    m_on = world().getInt(saved::sound_on) == 1;
    if (!m_on && m_spriteSwapper) m_spriteSwapper->SwapSprite();  // start with the off icon
}

void SoundButton::Toggle() {
    m_on = !m_on;
    if (auto* audio = world().service<ph::Audio>()) audio->setVolume(m_on ? 1.0f : 0.0f);
    world().setInt(saved::sound_on, m_on ? 1 : 0);
}

void SoundButton::ToggleSprite() {
    m_on = !m_on;
    if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

PH_COMPONENT(SoundButton, PH_FIELD(m_spriteSwapper), PH_FIELD(m_on), PH_OP(Toggle), PH_OP(ToggleSprite));
