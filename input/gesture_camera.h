#pragma once
// A third-person camera that two fingers steer round its target: pinching zooms it in
// and out, twisting the fingers swings it round, sweeping both up or down tilts it.
// In the late pass, while exactly two touches are down, it reads that frame's gesture
// (TouchHandler) at once; then, touches or not, it sits behind the target at its
// distance, swing and tilt, looking at a point lookHeight above the target's pivot.
// It goes on the camera's object.
#include "platform/core/component.h"

class GestureCamera : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef target;        // required: what it looks at and follows (the clown)
    float distance = 6;          // m, kMinDistance..kMaxDistance: from the look point
    float yaw = 0;               // degrees, -180..180: swing round the target, 0 right behind it
    float pitch = 20;            // degrees, kMinPitch..kMaxPitch: above the horizontal
    float lookHeight = 1.2f;     // m above the target's pivot (its feet)
    float zoomPerPixel = 0.02f;  // m closer per px the fingers move apart
    float tiltPerPixel = 0.2f;   // degrees up per px both fingers sweep up

    static constexpr float kMinDistance = 2.5f, kMaxDistance = 15;  // m
    static constexpr float kMinPitch = 5, kMaxPitch = 70;           // degrees
    // TouchHandler scales a twist by pi/2; the swing takes the fingers' own degrees.
    static constexpr float kTwistScale = 1.5707964f;

    // --- lifecycle ---------------------------------------------------------
    void lateUpdate() override;  // after the frame's moves: the gesture, then the place

    void checkContent(ph::ClassCheck& check) const;

private:
    void follow();  // behind the target at distance, yaw and pitch
};
