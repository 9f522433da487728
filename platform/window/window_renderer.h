#pragma once
// One frame's picture: for every camera's view the scene, its particles and the
// highlight outlines, then the UI over it all; what no
// camera covers is black (a scene of menus alone needs no camera). The window's run
// calls it at the render step; the benchmark calls it directly.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/window/particle_renderer.h"
#include "platform/window/scene_renderer.h"
#include "platform/window/texture_cache.h"
#include "platform/window/ui_renderer.h"

namespace ph {

class Camera;
class World;

class WindowRenderer {
public:
    // With the context current. False with `error` when a shader or the font fails.
    bool init(FontBake& fonts, std::string& error);
    // Draws `world` into the drawable of `screen` px; the caller swaps.
    void drawFrame(World& world, Screen screen, float dt);

    // The window's own line over the frame (ui_renderer.h); empty: none.
    void setNotice(std::string text) { ui_.setNotice(std::move(text)); }

    SceneRenderer& scene() { return scene_; }
    ParticleRenderer& particles() { return particles_; }
    // The last frame's draw calls: every view's scene, particles and outlines, and the UI.
    int lastDrawCalls() const { return viewDrawCalls_ + ui_.lastDrawCalls(); }
    int lastViews() const { return int(views_.size()); }

private:
    TextureCache textures_;
    SceneRenderer scene_;
    ParticleRenderer particles_;
    UiRenderer ui_;
    std::vector<View> views_;
    std::vector<Camera*> cameras_;
    int viewDrawCalls_ = 0;
};

}  // namespace ph
