#pragma once
// A camera: a view into the scene from its object's position along its forward axis.
// Every enabled camera on an active object renders, in ascending depth (ties in
// creation order), into its viewport rectangle; the main camera is the first of them,
// in creation order, whose object is tagged "MainCamera". Headless runs answer every
// query the same as the window, from the screen size the world pretends.
//
// It needs nothing of the physics world, so it lives in the core: the renderer, the
// game's look-at and the physics rays all use it, and the engine's own tests can.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ray.h"
#include "platform/core/screen.h"

namespace ph {

class ClassCheck;

// Whole pixels of a screen, from its bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // px, width and height >= 0
    bool contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
    }
};

// A rectangle in viewport units: (0, 0) is the bottom-left corner of the screen,
// (1, 1) the top-right.
struct ViewportRect {
    float x = 0, y = 0;           // the bottom-left corner, 0..1
    float width = 1, height = 1;  // > 0
    friend bool operator==(ViewportRect, ViewportRect) = default;
};

class Camera : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    float fieldOfView = 60;   // degrees, the vertical angle, 0 < fov < 180
    float near = 0.3f;        // m, > 0: the near clipping plane
    float far = 1000;         // m, > near
    float depth = 0;          // render order: lower depths draw first
    ViewportRect viewport;    // where on the screen it draws

    // --- lifecycle ---------------------------------------------------------
    void onEnable() override;
    void onDisable() override;

    // --- queries -----------------------------------------------------------
    // The first enabled camera on an active object tagged "MainCamera", in creation
    // order; null when there is none. Allocation-free.
    static Camera* main(const World& world);
    // Every enabled camera on an active object, in the order they render.
    static void rendering(const World& world, std::vector<Camera*>& out);
    // Those of rendering() whose picture shows on a screen of `screen` px: a camera
    // that covers no pixel, or whose rectangle a later one covers whole (each view
    // clears its rectangle before it draws), is left out. So a camera kept on under a
    // full-screen one costs nothing. Allocation-free once `out` has room.
    static void shown(const World& world, Screen screen, std::vector<Camera*>& out);

    // The viewport on a screen of `screen` px, rounded to whole pixels.
    PixelRect pixels(Screen screen) const;

    // The ray through a point of the viewport ((0, 0) bottom-left, (1, 1) top-right):
    // it starts on the near plane and runs away from the camera through that point.
    Ray viewportPointToRay(Vec2 point) const;
    // Where a world point lands: x, y in viewport units, z the distance in front of the
    // camera along its forward axis (m; negative behind it).
    Vec3 worldToViewportPoint(Vec3 world) const;
    // Width over height of the viewport on the world's screen.
    float aspect() const;

    void checkContent(ClassCheck& check) const;
};

}  // namespace ph
