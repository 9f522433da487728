#pragma once
// A screen rectangle in pixels. The retained UI and touches measure from the bottom
// left, y up; the immediate GUI pass from the top left, y down. Each use says which.
#include "platform/core/math.h"

namespace ph {

struct Rect {
    float x = 0, y = 0;           // px: the corner nearest the origin
    float width = 0, height = 0;  // px, >= 0

    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 centre() const { return {x + width / 2, y + height / 2}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace ph
