#pragma once
// An outline round an object, drawn by the window while this component is enabled on
// an active object. Game code switches it off once the object has served (an item
// used on its target).
#include "platform/core/component.h"

namespace ph {

class HighlightEffect : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    Colour colour{1, 0.85f, 0.2f, 1};  // the outline's colour
    float width = 3;                   // px, > 0: the outline's thickness on screen

    // What the window asks each frame.
    bool drawn() const { return isActiveAndEnabled(); }
};

}  // namespace ph
