#include "frontend/music_button.h"

#include "frontend/background_music.h"
#include "levelflow/saved_keys.h"
#include "platform/core/world.h"

void MusicButton::start() {
    m_spriteSwapper = object().getComponent<SpriteSwapper>();
    m_on = world().getInt(saved::music_on) == 1;
    if (!m_on && m_spriteSwapper) m_spriteSwapper->SwapSprite();  // start with the off icon
}

void MusicButton::Toggle() {
    m_on = !m_on;
    if (ph::AudioSource* music = backgroundMusicSource(world())) music->volume = m_on ? 1.0f : 0.0f;
    world().setInt(saved::music_on, m_on ? 1 : 0);
}

void MusicButton::ToggleSprite() {
    m_on = !m_on;
    if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

PH_COMPONENT(MusicButton, PH_FIELD(m_spriteSwapper), PH_FIELD(m_on), PH_OP(Toggle), PH_OP(ToggleSprite));
