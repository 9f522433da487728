#pragma once
// Draws the UI over the scene through Dear ImGui's draw lists: first the GUI pass's
// texture draws (the reticle), then the canvases in their order (images with their
// sprite, colour and fill; labels in the DejaVu font, or a label's own font; buttons as
// clean rounded keys that darken while held and fade while they cannot be pressed), so
// a panel covers the reticle and the test ads' canvas, sorted above all the others,
// covers everything. ImGui is used for its draw lists and font atlas only: no ImGui
// windows, and the game's input never goes through it.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/screen.h"

namespace ph {

class TextureCache;
class World;

// The default font baked into the UI's atlas, on the CPU alone (no GL), on a thread of
// its own: started before the window opens, so the baking (about 20 ms) and the opening
// overlap; UiRenderer::init waits for it and takes the atlas.
class FontBake {
public:
    explicit FontBake(std::string fontFile);  // starts baking
    ~FontBake();                              // waits for the thread
    FontBake(const FontBake&) = delete;
    FontBake& operator=(const FontBake&) = delete;

private:
    friend class UiRenderer;
    friend std::vector<std::string> labelLines(FontBake&, const std::string&, float, float, bool, std::string&);
    struct Result;
    std::unique_ptr<Result> result_;
    std::thread thread_;
};

// The lines a label's `text` breaks into at `px` (its font size times its canvas's
// scale) in a rectangle `width` px wide, laid out as the UI draws a label in the default
// font (`wrap` false: broken at '\n' alone). CPU work alone, so it needs no window;
// waits for the bake, and works until `fonts` is handed to a renderer. Empty with
// `error` when the font did not bake.
std::vector<std::string> labelLines(FontBake& fonts, const std::string& text, float px, float width, bool wrap,
                                    std::string& error);

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // With the context current; `fontFile` is the default font (DejaVu Sans). False with
    // `error` when the font or a shader fails.
    bool init(FontBake& fonts, std::string& error);
    // Draws the frame's UI over what is in the drawable (`screen` px).
    void draw(World& world, Screen screen, TextureCache& textures, float dt);
    // A line of the window's own over everything near the bottom (a link the system
    // cannot open); empty: none.
    void setNotice(std::string text) { notice_ = std::move(text); }

    int lastDrawCalls() const { return drawCalls_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0;
    std::string notice_;
};

}  // namespace ph
