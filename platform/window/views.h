#pragma once
// The views a frame is drawn from, in the order they draw.
#include <vector>

#include "platform/core/screen.h"
#include "platform/window/scene_renderer.h"

namespace ph {

class World;

// Every view of the frame into `out` (cleared first), in drawing order.
void collectViews(const World& world, Screen screen, std::vector<View>& out);

}  // namespace ph
