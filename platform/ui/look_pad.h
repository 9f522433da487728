#pragma once
// An on-screen area for looking around: a finger dragged on it turns the first-person
// view by `sensitivity` degrees per canvas unit moved. It feeds Input::look() in the
// frames its finger moves.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/input/input.h"
#include "platform/ui/pointer_handler.h"

namespace ph {

class LookPad : public Component, public PointerHandler, public TouchControl {
public:
    // --- scene-set ---------------------------------------------------------
    float sensitivity = 0.15f;  // degrees per canvas unit dragged, >= 0

    // --- TouchControl ----------------------------------------------------------
    Vec2 lookInput() const override;  // degrees this frame; x right, y up

    // --- lifecycle, pointers ---------------------------------------------------
    void onEnable() override;
    void onDisable() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

private:
    static constexpr int kNone = -1000;
    int pointer_ = kNone;
    uint64_t frame_ = 0;  // the frame look_ belongs to
    Vec2 look_;
};

}  // namespace ph
