#include "platform/window/views.h"

#include "platform/core/world.h"

namespace ph {

void collectViews(const World&, Screen screen, std::vector<View>& out) {
    // For now one view from a standing eye at the origin looking along +z.
    out.clear();
    View v;
    v.width = screen.width;
    v.height = screen.height;
    v.view = Mat4::view({0, 1.6f, 0}, Quat::identity());
    v.projection = Mat4::perspective(60, float(screen.width) / float(screen.height), 0.1f, 500);
    out.push_back(v);
}

}  // namespace ph
