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
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/core/math.h"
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

// A box a platform service shows above everything else, canvases and GUI draws
// included: the test ads' panels. The service draws it every frame it shows, from its
// afterGui hook or earlier in the frame; it is dropped with the GUI pass's draws.
struct OverlayDraw {
    Rect rect;                         // px from the top left of the screen, y down
    Colour colour{0, 0, 0, 0.85f};     // the box's fill (tints the texture); alpha 0: no box
    TextureRef texture;                // optional, stretched over the box
    std::string text;                  // optional, centred in the box; '\n' breaks lines
    float fontSize = 32;               // px, > 0
    Colour textColour{1, 1, 1, 1};
};

class Gui {
public:
    explicit Gui(World& world);

    // A draw of no texture, or into a rectangle with no area, draws nothing.
    void drawTexture(Rect rect, const TextureRef& texture);
    std::span<const GuiDraw> draws() const { return draws_; }
    void drawOverlay(OverlayDraw draw);  // one with no area draws nothing
    std::span<const OverlayDraw> overlay() const { return overlay_; }
    void clear() {
        draws_.clear();
        overlay_.clear();
    }

    int screenWidth() const;   // px
    int screenHeight() const;  // px
    // The texture's pixel size (decoded or made at load).
    TextureSize textureSize(const TextureRef& texture) const;

private:
    World& world_;
    std::vector<GuiDraw> draws_;
    std::vector<OverlayDraw> overlay_;
};

}  // namespace ph
