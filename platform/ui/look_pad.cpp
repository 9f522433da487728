/*
 * Sums one finger's drags into a look angle for the current frame. The first finger down owns the
 * pad until it lifts or the pad is disabled.
 */
#include "platform/ui/look_pad.h"

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace ph {

PH_COMPONENT(LookPad, PH_FIELD(sensitivity));

// A sum from an earlier frame reads as zero, so a finger held still stops turning the view.
Vec2 LookPad::lookInput() const { return frame_ == world().time().frame ? look_ : Vec2{}; }

void LookPad::onEnable() { Input::listControl(world(), this, true); }

void LookPad::onDisable() {
    Input::listControl(world(), this, false);
    pointer_ = kNone;
    look_ = {};
}

void LookPad::pointerDown(const PointerEvent& e) {
    if (pointer_ == kNone) pointer_ = e.pointer;
}

void LookPad::pointerDrag(const PointerEvent& e) {
    if (e.pointer != pointer_) return;
    uint64_t now = world().time().frame;
    if (frame_ != now) {
        frame_ = now;
        look_ = {};
    }
    // At scale 2 and sensitivity 0.15, a 10 px drag is 5 canvas units, so 0.75 degrees.
    float perPx = sensitivity / e.ui.scaleFor(object());  // degrees per screen px
    look_ = look_ + e.delta * perPx;
}

void LookPad::pointerUp(const PointerEvent& e) {
    if (e.pointer == pointer_) pointer_ = kNone;
}

}  // namespace ph
