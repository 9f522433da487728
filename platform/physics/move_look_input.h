#pragma once
// The first-person player's two inputs, as every input source feeds them: script
// steps now, the on-screen stick, the keys and the mouse later. Move is a held value
// per source (the sum counts, capped at length 1); look is turns added up until the
// controller takes them at the frame's input step.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/math.h"

namespace ph {

enum class InputSource : uint8_t { Script, Touch, Keyboard, Mouse };

class MoveLookInput {
public:
    // x: right, y: forward; each -1..1. Held until the same source sets another value.
    void setMove(InputSource source, Vec2 move) { move_[size_t(source)] = move; }
    // The held moves together, no longer than 1.
    Vec2 move() const {
        Vec2 sum;
        for (const Vec2& m : move_) sum = sum + m;
        const float len2 = sum.x * sum.x + sum.y * sum.y;
        return len2 > 1 ? sum * (1.0f / std::sqrt(len2)) : sum;
    }
    // degrees: x is yaw (positive turns forward, +z, toward +x), y is pitch (positive
    // looks up). Added to what the controller has not taken yet.
    void addLook(Vec2 degrees) { look_ = look_ + degrees; }
    Vec2 takeLook() {
        const Vec2 l = look_;
        look_ = {};
        return l;
    }
    void clear() {
        move_ = {};
        look_ = {};
    }

private:
    std::array<Vec2, 4> move_{};
    Vec2 look_;
};

}  // namespace ph
