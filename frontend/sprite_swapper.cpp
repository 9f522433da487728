#include "frontend/sprite_swapper.h"

void SpriteSwapper::wake() { m_image = object().getComponent<ph::Image>(); }

void SpriteSwapper::SwapSprite() {
    m_swapped = !m_swapped;
    if (m_image) m_image->setSprite(m_swapped ? enabledSprite : disabledSprite);
}

PH_COMPONENT(SpriteSwapper, PH_FIELD(enabledSprite), PH_FIELD(disabledSprite), PH_FIELD(m_swapped), PH_FIELD(m_image),
             PH_OP(SwapSprite));
