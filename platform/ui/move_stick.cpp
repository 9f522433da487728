/*
 * Turns one finger's position into a walking vector of length 0 to 1. follow() recomputes it on
 * the press and on each drag by that same finger; release or disabling clears it and zeroes the
 * knob's offset.
 */
#include "platform/ui/move_stick.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"

namespace ph {

PH_COMPONENT(MoveStick, PH_FIELD(radius), PH_FIELD(knob));

Vec2 MoveStick::moveInput() const { return held() ? move_ : Vec2{}; }

void MoveStick::onEnable() { Input::listControl(world(), this, true); }

void MoveStick::onDisable() {
    Input::listControl(world(), this, false);
    pointer_ = kNone;
    move_ = {};
    if (UIRect* k = knob.get()) k->setOffset({});
}

void MoveStick::follow(const PointerEvent& e) {
    const UIRect* own = object().getComponent<UIRect>();
    if (!own) return;
    Rect px = e.ui.screenRect(*own);
    float scale = e.ui.scaleFor(object());
    // A radius of 50 canvas units at scale 2 reaches 100 px.
    float reach = radius > 0 ? radius * scale : px.width / 2;  // px
    if (reach <= 0) return;
    Vec2 v = (e.position - px.centre()) * (1.0f / reach);
    float l = std::sqrt(v.x * v.x + v.y * v.y);
    // Only the excess is cut: {3, 4} becomes {0.6, 0.8}, while a shorter vector keeps its length
    // as a slower walk.
    if (l > 1) v = v * (1.0f / l);
    move_ = v;
    // Dividing by scale turns the px reach back into canvas units.
    if (UIRect* k = knob.get()) k->setOffset(v * (reach / scale));
}

void MoveStick::pointerDown(const PointerEvent& e) {
    if (held()) return;  // one finger steers
    pointer_ = e.pointer;
    follow(e);
}

void MoveStick::pointerDrag(const PointerEvent& e) {
    if (e.pointer == pointer_) follow(e);
}

void MoveStick::pointerUp(const PointerEvent& e) {
    if (e.pointer != pointer_) return;
    pointer_ = kNone;
    move_ = {};
    if (UIRect* k = knob.get()) k->setOffset({});
}

}  // namespace ph
