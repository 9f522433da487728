#pragma once
// An on-screen stick for walking: a finger that goes down on it walks the first-person
// player by how far it is from the stick's centre, up to `radius` for full speed. It
// feeds Input::move() while a finger holds it.
#include "platform/core/component.h"
#include "platform/input/input.h"
#include "platform/ui/pointer_handler.h"

namespace ph {

class UIRect;

class MoveStick : public Component, public PointerHandler, public TouchControl {
public:
    // --- scene-set ---------------------------------------------------------
    float radius = 0;        // canvas units for full speed, >= 0; 0: half the stick's width
    Ref<UIRect> knob;        // optional: moved to follow the finger, up to the radius

    // --- TouchControl ----------------------------------------------------------
    Vec2 moveInput() const override;  // each -1..1, length <= 1
    bool held() const { return pointer_ != kNone; }

    // --- lifecycle, pointers ---------------------------------------------------
    void onEnable() override;
    void onDisable() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

private:
    static constexpr int kNone = -1000;
    void follow(const PointerEvent& e);
    int pointer_ = kNone;
    Vec2 move_;
};

}  // namespace ph
