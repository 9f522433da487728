/*
 * Tracks in a flag which of two sprites is due and hands that sprite to the image.
 */
#include "frontend/sprite_swapper.h"

#include "platform/content/class_check.h"

// Looked up at wake because SettingButton may already swap the icon in its start.
void SpriteSwapper::wake() { m_image = object().getComponent<ph::Image>(); }

void SpriteSwapper::SwapSprite() {
    // Flipped before the choice, so the first call turns true into false and picks disabledSprite.
    m_swapped = !m_swapped;
    if (m_image) m_image->setSprite(m_swapped ? enabledSprite : disabledSprite);
}

void SpriteSwapper::checkContent(ph::ClassCheck& check) const {
    if (check.object().findComponent(*ph::Registry::get().classFor(typeid(ph::Image))) < 0)
        check.fail("needs an Image on its object: the image whose icon it swaps");
}

PH_COMPONENT(SpriteSwapper, PH_FIELD(enabledSprite), PH_FIELD(disabledSprite), PH_FIELD(m_swapped), PH_FIELD(m_image),
             PH_OP(SwapSprite), PH_CHECK(checkContent));
