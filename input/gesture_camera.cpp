/*
 * Keeps the view in three stored numbers, distance, yaw and pitch, and rebuilds the camera's place
 * from them each late pass. lateUpdate folds the frame's gesture deltas into them, clamped or
 * wrapped, then follow combines them with the target's heading and writes position and rotation
 * outright, so no smoothing or earlier pose carries over.
 */
#include "input/gesture_camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "input/touch_handler.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/checks.h"

namespace {

// Counts by phase, not list length. TouchHandler tests the length, so two down touches beside a
// third entry that is not down give zero deltas and the view holds.
int fingersDown(std::span<const ph::Touch> touches) {
    int n = 0;
    for (const ph::Touch& t : touches) n += ph::touchIsDown(t.phase);
    return n;
}

// Degrees into -180..180, so a long swing does not lose precision.
float wrapDegrees(float d) { return std::remainder(d, 360.0f); }

constexpr float kDegrees = 57.29578f;  // per radian

}  // namespace

void GestureCamera::lateUpdate() {
    const ph::Input* in = world().service<ph::Input>();
    if (in && fingersDown(in->touches()) == 2) {
        TouchHandler::Calculate();
        // Read at once: the next call resets them.
        distance = std::clamp(distance - TouchHandler::pinchDistanceDelta * zoomPerPixel, kMinDistance, kMaxDistance);
        // Dividing takes the handler's scale back out: a 10 degree twist arrives as about 15.7 and
        // adds 10. From yaw 175 that makes 185, stored as -175.
        yaw = wrapDegrees(yaw + TouchHandler::turnAngleDelta / kTwistScale);
        pitch = std::clamp(pitch + TouchHandler::sweepDistanceDelta * tiltPerPixel, kMinPitch, kMaxPitch);
    }
    follow();
}

void GestureCamera::follow() {
    ph::Object* t = target.get();
    if (!t) return;
    // "Behind" is the target's own heading, so the camera swings with the clown.
    const ph::Vec3 f = t->forward();
    // x comes first so that 0 is world +z and 90 is +x, the yaw euler() takes.
    const float heading = std::atan2(f.x, f.z) * kDegrees;
    const ph::Quat look = ph::Quat::euler({pitch, heading + yaw, 0});
    const ph::Vec3 at = t->position() + ph::Vec3{0, lookHeight, 0};
    // Backs off along the view direction: at pitch 20 and distance 6 the camera sits about 2.05 m
    // above the look point and 5.64 m behind it.
    object().setPosition(at - look * ph::Vec3{0, 0, distance});
    object().setRotation(look);
}

void GestureCamera::checkContent(ph::ClassCheck& check) const {
    if (!check.target("target")) check.fail("target", "is required: the object it looks at and follows");
    auto range = [&](const char* field, float v, float lo, float hi) {
        // Negated so that a NaN, which fails both comparisons, is reported too.
        if (!(v >= lo && v <= hi))
            check.fail(field, "must be " + ph::shortNumber(lo) + " to " + ph::shortNumber(hi) + ", got " + ph::shortNumber(v));
    };
    range("distance", distance, kMinDistance, kMaxDistance);
    range("pitch", pitch, kMinPitch, kMaxPitch);
    range("yaw", yaw, -180, 180);
    for (auto [field, v] : {std::pair{"lookHeight", lookHeight}, {"zoomPerPixel", zoomPerPixel}, {"tiltPerPixel", tiltPerPixel}})
        if (!std::isfinite(v)) check.fail(field, "must be a finite number, got " + ph::shortNumber(v));
}

PH_COMPONENT(GestureCamera, PH_FIELD(target), PH_FIELD(distance), PH_FIELD(yaw), PH_FIELD(pitch), PH_FIELD(lookHeight),
             PH_FIELD(zoomPerPixel), PH_FIELD(tiltPerPixel), PH_CHECK(checkContent));
