#pragma once
// The views a frame is drawn from: every enabled camera on an active object, in
// ascending depth (ties in creation order), each into its viewport rectangle, so a
// switch of cameras cuts the view and a second camera draws an inset over the first.
#include <vector>

#include "platform/core/screen.h"
#include "platform/window/scene_renderer.h"

namespace ph {

class Camera;
class World;

// Every view of the frame into `out` (cleared first), in drawing order; `cameras` is
// scratch kept by the caller, so a frame allocates nothing. A camera whose viewport
// covers no pixel is left out.
void collectViews(const World& world, Screen screen, std::vector<View>& out, std::vector<Camera*>& cameras);

// A camera's view of a screen of `screen` px.
View viewOf(const Camera& camera, Screen screen);

}  // namespace ph
