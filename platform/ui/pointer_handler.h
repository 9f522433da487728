#pragma once
// What the retained UI tells the components of the object a touch lands on. A touch
// lands on the topmost touch target (an Image); the handler is that image's object or
// the nearest one above it that has a live component deriving from PointerHandler,
// and every such component on it gets the events.
#include "platform/core/math.h"

namespace ph {

class Ui;

struct PointerEvent {
    Ui& ui;
    int pointer;     // a finger id, or Ui::kScriptPointer
    Vec2 position;   // px from the bottom left, y up
    Vec2 delta;      // px since the last event of this pointer (drags)
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void pointerDown(const PointerEvent&) {}
    // A drag of a pointer that went down here, wherever it now is.
    virtual void pointerDrag(const PointerEvent&) {}
    // The pointer that went down here comes up, wherever it now is; also a cancel.
    virtual void pointerUp(const PointerEvent&) {}
    // It came up over this same handler: a click.
    virtual void pointerClick(const PointerEvent&) {}
};

}  // namespace ph
