#pragma once
// Two fingers on the screen as five gesture values of one frame: how far apart they are
// and how much that changed (pinch), which way the line between them points and how
// much it turned (twist), and how far both moved up or down together (sweep). A camera
// control calls Calculate() in the late pass while exactly two touches are down and
// reads the values at once; the next call resets them. Everything is static: there is
// one touch screen.
//
// Positions and deltas are screen pixels from the bottom left, y up (ph::Touch), so a
// positive sweep is both fingers moving up.
#include <span>

#include "platform/core/math.h"
#include "platform/input/touch.h"

struct TouchHandlerProbe;  // the tests' window onto Angle

class TouchHandler {
public:
    // --- outputs, reset to 0 by every Calculate ---------------------------------
    static float turnAngleDelta;      // degrees x pinchTurnRatio: the finger line's turn since last frame
    static float turnAngle;           // degrees, 0 to under 360: the finger line's direction now
    static float pinchDistanceDelta;  // px: the change of the finger distance (positive: apart)
    static float pinchDistance;       // px: the finger distance now
    static float sweepDistanceDelta;  // px: the mean vertical movement of both fingers (positive: up)

    // The running world's touch list (World::current()'s Input); zeros without one.
    static void Calculate();
    // The arithmetic on a list given outright: what Calculate() does with the world's.
    static void Calculate(std::span<const ph::Touch> touches);

private:
    static constexpr float pinchTurnRatio = 1.5707964f;  // pi/2: scales a twist delta
    static constexpr float minTurnAngle = 0;             // degrees: a twist delta counts above this
    static constexpr float pinchRatio = 1;               // scales a pinch delta
    static constexpr float minPinchDistance = 0;         // px: a pinch delta counts above this
    static constexpr float panRatio = 1;                 // kept with the others; Calculate does not pan
    static constexpr float minPanDistance = 0;

    // The direction of pos2 seen from pos1: degrees counter-clockwise from +x, 0 to under 360.
    static float Angle(ph::Vec2 pos1, ph::Vec2 pos2);

    friend struct TouchHandlerProbe;
};
