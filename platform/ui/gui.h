#pragma once
// The immediate GUI pass: from onGui a component draws textures stretched into screen
// rectangles, alpha-blended, in call order (a later draw goes over an earlier one).
// The draws of a frame are collected for the renderer and dropped at the next frame's
// Input point.
//
//   void CrosshairGUI::onGui() {
//       Gui& gui = world().service<Ui>()->gui();
//       gui.drawTexture(m_crosshairRect, m_crosshairTexture);
//   }
#include <span>
#include <vector>

#include "platform/content/asset.h"
#include "platform/ui/rect.h"

namespace ph {

class World;

struct TextureSize {
    int width = 0, height = 0;  // px; 0 × 0 for no texture
    friend bool operator==(TextureSize, TextureSize) = default;
};

struct GuiDraw {
    Rect rect;          // px from the top left of the screen, y down
    TextureRef texture;
};

class Gui {
public:
    explicit Gui(World& world);

    // A draw of no texture, or into a rectangle with no area, draws nothing.
    void drawTexture(Rect rect, const TextureRef& texture);
    std::span<const GuiDraw> draws() const { return draws_; }
    void clear() { draws_.clear(); }

    int screenWidth() const;   // px
    int screenHeight() const;  // px
    // The texture's pixel size (decoded or made at load).
    TextureSize textureSize(const TextureRef& texture) const;

private:
    World& world_;
    std::vector<GuiDraw> draws_;
};

}  // namespace ph
