/*
 * Turns each camera's fractional viewport into a pixel rectangle with view and projection
 * matrices, and keeps the views that cover at least one pixel.
 */
#include "platform/window/views.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/world.h"

namespace ph {

View viewOf(const Camera& camera, Screen screen) {
    const ViewportRect& r = camera.viewport;
    auto px = [](float fraction, int size) { return std::clamp(int(std::lround(fraction * float(size))), 0, size); };
    View v;
    v.x = px(r.x, screen.width);
    v.y = px(r.y, screen.height);
    // The far edge is rounded rather than the size, so neighbouring viewports meet without a gap:
    // on 101 px, two halves become 0 to 51 and 51 to 101.
    v.width = px(r.x + r.width, screen.width) - v.x;
    v.height = px(r.y + r.height, screen.height) - v.y;
    const Object& o = camera.object();
    v.view = Mat4::view(o.position(), o.rotation());
    const float aspect = v.height > 0 ? float(v.width) / float(v.height) : 1;
    v.projection = Mat4::perspective(camera.fieldOfView, aspect, camera.near, camera.far);
    return v;
}

void collectViews(const World& world, Screen screen, std::vector<View>& out, std::vector<Camera*>& cameras) {
    out.clear();
    Camera::rendering(world, cameras);
    for (const Camera* c : cameras) {
        View v = viewOf(*c, screen);
        if (v.width > 0 && v.height > 0) out.push_back(v);
    }
}

}  // namespace ph
