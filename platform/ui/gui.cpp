/*
 * Queues texture draws in call order until clear() empties the queue, and answers size queries.
 */
#include "platform/ui/gui.h"

#include "platform/core/world.h"
#include "platform/ui/texture.h"

namespace ph {

Gui::Gui(World& world) : world_(world) { draws_.reserve(16); }

void Gui::drawTexture(Rect rect, const TextureRef& texture) {
    // The negated tests also drop a NaN width or height, which a plain <= 0 test would let
    // through.
    if (!texture || !(rect.width > 0) || !(rect.height > 0)) return;
    draws_.push_back({rect, texture});
}

int Gui::screenWidth() const { return world_.screen().width; }
int Gui::screenHeight() const { return world_.screen().height; }

TextureSize Gui::textureSize(const TextureRef& texture) const {
    const TextureData* t = texturePixels(texture.get());
    return t ? TextureSize{t->width, t->height} : TextureSize{};
}

}  // namespace ph
