#pragma once
// One finger on the screen, as the touch list reports it for a frame.
#include <cstdint>
#include <string_view>

#include "platform/core/math.h"

namespace ph {

// Numbered as the game reads them: began 0, moved 1, stationary 2, ended 3, cancelled 4.
enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

const char* touchPhaseName(TouchPhase p);  // "began", "moved", ...
bool touchPhaseByName(std::string_view name, TouchPhase& out);

struct Touch {
    int fingerId = 0;                       // stable while the finger is down
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;                          // px from the bottom left of the screen, y up
    Vec2 delta;                             // px moved since the previous frame
};

inline bool touchIsDown(TouchPhase p) { return p != TouchPhase::Ended && p != TouchPhase::Cancelled; }

}  // namespace ph
