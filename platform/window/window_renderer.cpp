/*
 * Clears the drawable, lets the scene and the particles prepare once for the frame, then draws
 * them for each collected view, with the UI last.
 */
#include "platform/window/window_renderer.h"

#include "platform/window/gl_program.h"
#include "platform/window/views.h"

namespace ph {

bool WindowRenderer::init(const std::string& fontFile, std::string& error) {
    textures_.init();
    views_.reserve(8);
    cameras_.reserve(8);
    // The first failure stops the chain, so the later renderers stay uninitialised and `error`
    // belongs to the one that failed.
    return scene_.init(error) && particles_.init(error) && ui_.init(fontFile, error);
}

void WindowRenderer::drawFrame(World& world, Screen screen, float dt) {
    // Outside every view (an inset's frame, a screen no camera covers): black.
    glViewport(0, 0, screen.width, screen.height);
    // glClear obeys the scissor test, so one left on would keep old pixels outside its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_.prepare(world, textures_);
    particles_.prepare(world);
    collectViews(world, screen, views_, cameras_);
    for (const View& v : views_) {
        scene_.draw(v);
        particles_.draw(v);
        scene_.drawOutlines(v);
    }
    ui_.draw(world, screen, textures_, dt);
}

}  // namespace ph
