/*
 * Keeps the flag, volume, saved key and slider in step through hooks that the derived buttons
 * supply.
 */
#include "frontend/setting_button.h"

#include "platform/core/world.h"

void SettingButton::start() {
    m_spriteSwapper = object().getComponent<SpriteSwapper>();
    m_on = world().getInt(key()) == 1;
    // The swapper begins on the on icon, so one swap shows off; a stored 0 or 2 both count as off.
    if (!m_on && m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

void SettingButton::Toggle() {
    m_on = !m_on;
    setVolume(m_on ? 1.0f : 0.0f);
    world().setInt(key(), m_on ? 1 : 0);
    if (ph::Slider* s = slider()) s->setValue(m_on ? 1.0f : 0.0f);
}

void SettingButton::ToggleSprite() {
    m_on = !m_on;
    if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

PH_COMPONENT(SettingButton, PH_FIELD(m_spriteSwapper), PH_FIELD(m_on), PH_OP(Toggle), PH_OP(ToggleSprite));
