#include "platform/window/window_renderer.h"

#include "platform/content/settings.h"
#include "platform/core/startup_times.h"
#include "platform/core/world.h"
#include "platform/window/gl_program.h"
#include "platform/window/views.h"

namespace ph {

// Off for a slow machine: the sun's shadow map is a second pass over the casters, and
// four taps into it for every lit pixel. `prankhouse --no-shadows` sets it false.
const Setting<bool> shadowsSetting("window.shadows", true, "the sun casts shadows; false on a slow machine");

bool WindowRenderer::init(FontBake& fonts, std::string& error) {
    textures_.init();
    views_.reserve(8);
    cameras_.reserve(8);
    if (!scene_.init(error)) return false;
    startupMark("scene shaders compiled");
    if (!particles_.init(error)) return false;
    startupMark("particle shaders compiled");
    return ui_.init(fonts, error);
}

void WindowRenderer::drawFrame(World& world, Screen screen, float dt) {
    // Outside every view (an inset's frame, a screen no camera covers): black.
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const bool first = world.time().frame == 1;
    scene_.prepare(world, textures_);
    if (first) startupMark("first frame: scene prepared");
    particles_.prepare(world);
    collectViews(world, screen, views_, cameras_);
    scene_.setShadows(shadowsSetting.in(world));
    scene_.drawShadowMap(views_);
    viewDrawCalls_ = 0;
    for (const View& v : views_) {
        scene_.draw(v);
        particles_.draw(v);
        scene_.drawOutlines(v);
        viewDrawCalls_ += scene_.stats().drawCalls + particles_.drawCalls();
    }
    if (first) startupMark("first frame: views drawn");
    ui_.draw(world, screen, textures_, dt);
}

}  // namespace ph
