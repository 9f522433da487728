#pragma once
// Bindings called when a touch goes down on the element and when that touch comes up
// (wherever it is then): a fire button that pulls on press and shoots on release.
// They follow the touch-target flag of the element's image, not a Button's
// interactable flag.
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_binding.h"

namespace ph {

class ClassCheck;

class PointerEvents : public Component, public PointerHandler {
public:
    // --- scene-set ---------------------------------------------------------
    std::vector<UiBinding> onDown;
    std::vector<UiBinding> onUp;

    void pointerDown(const PointerEvent&) override;
    void pointerUp(const PointerEvent&) override;
    void checkContent(ClassCheck& check) const;
};

}  // namespace ph
