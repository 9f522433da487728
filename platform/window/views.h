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
// scratch kept by the caller, so a frame allocates nothing. Only the cameras whose
// picture shows (Camera::shown): none that covers no pixel or that a later view
// covers whole, so a camera kept on under a full-screen one costs no draw.
void collectViews(const World& world, Screen screen, std::vector<View>& out, std::vector<Camera*>& cameras);

// A camera's view of a screen of `screen` px.
View viewOf(const Camera& camera, Screen screen);

}  // namespace ph
