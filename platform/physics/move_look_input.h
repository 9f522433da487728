#pragma once
// The first-person player's own move and look, for script steps and game code. The
// on-screen stick and look pad, the keys and the mouse come through the input service
// (platform/input/input.h: Input::move and Input::look); the controller adds the two.
// Move is a held value; look is turns added up until the controller takes them at the
// frame's input step.
#include <cmath>

#include "platform/core/math.h"

namespace ph {

class MoveLookInput {
public:
    // x: right, y: forward; each -1..1. Held until set again.
    void setMove(Vec2 move) { move_ = move; }
    Vec2 move() const { return move_; }
    // degrees: x is yaw (positive turns forward, +z, toward +x), y is pitch (positive
    // looks up). Added to what the controller has not taken yet.
    void addLook(Vec2 degrees) { look_ = look_ + degrees; }
    Vec2 takeLook() {
        const Vec2 l = look_;
        look_ = {};
        return l;
    }

private:
    Vec2 move_;
    Vec2 look_;
};

// `v`, no longer than 1.
inline Vec2 capLength(Vec2 v) {
    const float len2 = v.x * v.x + v.y * v.y;
    return len2 > 1 ? v * (1.0f / std::sqrt(len2)) : v;
}

}  // namespace ph
