#include "platform/window/views.h"

#include "platform/core/camera.h"
#include "platform/core/world.h"

namespace ph {

View viewOf(const Camera& camera, Screen screen) {
    const PixelRect r = camera.pixels(screen);
    View v;
    v.x = r.x;
    v.y = r.y;
    v.width = r.width;
    v.height = r.height;
    const Object& o = camera.object();
    v.view = Mat4::view(o.position(), o.rotation());
    const float aspect = v.height > 0 ? float(v.width) / float(v.height) : 1;
    v.projection = Mat4::perspective(camera.fieldOfView, aspect, camera.near, camera.far);
    return v;
}

void collectViews(const World& world, Screen screen, std::vector<View>& out, std::vector<Camera*>& cameras) {
    out.clear();
    // A view that a later one covers whole would be drawn and then cleared away.
    Camera::shown(world, screen, cameras);
    for (const Camera* c : cameras) out.push_back(viewOf(*c, screen));
}

}  // namespace ph
