#pragma once
// A button: a click (a press and a release over the same element) calls its bindings
// in order, when the button is interactable. It needs a touch target: an Image on its
// own object or on one below it.
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_binding.h"

namespace ph {

class ClassCheck;

class Button : public Component, public PointerHandler {
public:
    // --- scene-set ---------------------------------------------------------
    bool interactable = true;         // false: touches land on it and call nothing
    std::vector<UiBinding> onClick;   // called in order

    void setInteractable(bool on) { interactable = on; }
    // The bindings as a click calls them, with the trace's "ui" event; false (nothing
    // called) when it is not active, enabled and interactable.
    bool press();

    void pointerClick(const PointerEvent&) override;
    void checkContent(ClassCheck& check) const;
    bool readProperty(std::string_view name, JsonValue& out) const override;
    bool writeProperty(std::string_view name, const JsonValue& value) override;
};

}  // namespace ph
