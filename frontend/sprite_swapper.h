#pragma once
// Swaps the icon of the image on its own object between an on and an off sprite. The
// image shows the on icon in the scene to begin with; each SwapSprite alternates,
// beginning with the off icon.
#include "platform/core/component.h"
#include "platform/ui/image.h"

class SpriteSwapper : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::SpriteRef enabledSprite;   // the on icon
    ph::SpriteRef disabledSprite;  // the off icon

    // --- state -------------------------------------------------------------
    bool m_swapped = true;         // the image shows the on icon
    ph::Ref<ph::Image> m_image;    // found on this object at wake

    void wake() override;

    // --- operations (buttons) ------------------------------------------------
    void SwapSprite();

    void checkContent(ph::ClassCheck& check) const;
};
