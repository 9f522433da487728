#include "input/touch_handler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input.h"

float TouchHandler::turnAngleDelta = 0;
float TouchHandler::turnAngle = 0;
float TouchHandler::pinchDistanceDelta = 0;
float TouchHandler::pinchDistance = 0;
float TouchHandler::sweepDistanceDelta = 0;

namespace {

float length(ph::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
bool finite(ph::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Into (-180, 180]: the difference modulo 360 into 0..360, less 360 above 180. A
// difference that is not a number stays one, so the caller zeroes it.
float wrapDegrees(float d) {
    float r = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

}  // namespace

void TouchHandler::Calculate() {
    ph::World* world = ph::World::current();
    ph::Input* input = world ? world->service<ph::Input>() : nullptr;
    if (!input) {
        Calculate({});
        return;
    }
    Calculate(input->touches());
}

void TouchHandler::Calculate(std::span<const ph::Touch> touches) {
    // 1. every output starts at 0
    turnAngleDelta = turnAngle = pinchDistanceDelta = pinchDistance = sweepDistanceDelta = 0;

    // 2. exactly two fingers, one of them moving
    if (touches.size() != 2) return;
    const ph::Touch& t0 = touches[0];
    const ph::Touch& t1 = touches[1];
    if (t0.phase != ph::TouchPhase::Moved && t1.phase != ph::TouchPhase::Moved) return;
    const ph::Vec2 p0 = t0.position, d0 = t0.delta, p1 = t1.position, d1 = t1.delta;
    // A position or delta off every screen (not finite) is a broken feed, not a gesture:
    // an infinite delta would otherwise pass as an infinite pinch.
    if (!finite(p0) || !finite(d0) || !finite(p1) || !finite(d1)) return;

    // 3. pinch: the distance now against the distance a frame ago
    pinchDistance = length(p0 - p1);
    const float before = length((p0 - d0) - (p1 - d1));
    pinchDistanceDelta = pinchDistance - before;

    // 4. sweep: both fingers up, or both down, by more than 0.1 px (compared in double,
    // so a delta of the float 0.1 counts)
    if ((double(d0.y) > 0.1 && double(d1.y) > 0.1) || (double(d0.y) < -0.1 && double(d1.y) < -0.1))
        sweepDistanceDelta = (d0.y + d1.y) * 0.5f;

    // 5. a pinch delta of exactly 0 (or not a number) is no pinch at all
    if (std::fabs(pinchDistanceDelta) > minPinchDistance) {
        pinchDistanceDelta *= pinchRatio;
    } else {
        pinchDistanceDelta = 0;
        pinchDistance = 0;
    }

    // 6. twist: the finger line's direction now against a frame ago, the short way round
    turnAngle = Angle(p0, p1);
    const float angleBefore = Angle(p0 - d0, p1 - d1);
    turnAngleDelta = wrapDegrees(turnAngle - angleBefore);

    // 7. a twist delta of exactly 0 (or not a number) is no twist at all
    if (std::fabs(turnAngleDelta) > minTurnAngle) {
        turnAngleDelta *= pinchTurnRatio;
    } else {
        turnAngleDelta = 0;
        turnAngle = 0;
    }
}

float TouchHandler::Angle(ph::Vec2 pos1, ph::Vec2 pos2) {
    const ph::Vec2 v = pos2 - pos1;
    const float len = length(v);
    float a = 0;
    if (!(len < 1e-15f)) {
        const float cosine = std::clamp(v.x / len, -1.0f, 1.0f);
        a = float(std::acos(double(cosine))) * 57.29578f;
    }
    if (v.y < 0) a = 360 - a;
    return a;
}
