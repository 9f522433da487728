#pragma once
// A button: a click (a press and a release over the same element) calls its bindings
// in order, when the button is interactable. It needs a touch target: an Image on its
// own object or on one below it. A key of its `shortcut` clicks it as a tap on its centre
// would (the Ui service tries it at the Input point, after the window's events and the
// script's steps): only while it is shown, interactable and not covered there, so Esc
// cannot press a pause button hidden under another panel. When several buttons are
// waiting for one key, the topmost that can be clicked takes it.
#include <vector>

#include "platform/core/component.h"
#include "platform/input/key.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_binding.h"

namespace ph {

class ClassCheck;

class Button : public Component, public PointerHandler {
public:
    // --- scene-set ---------------------------------------------------------
    bool interactable = true;         // false: touches land on it and call nothing
    std::vector<UiBinding> onClick;   // called in order
    std::vector<Key> shortcut;        // keys that click it: ["E"], ["F", "Space"]; none by default

    void setInteractable(bool on) { interactable = on; }
    // The bindings as a click calls them, with the trace's "ui" event; false (nothing
    // called) when it is not active, enabled and interactable.
    bool press();

    void wake() override;             // joins the UI's shortcut buttons when it has keys
    void onFieldsWritten() override;  // a script gave it keys
    void pointerClick(const PointerEvent&) override;
    void checkContent(ClassCheck& check) const;
    bool readProperty(std::string_view name, JsonValue& out) const override;
    bool writeProperty(std::string_view name, const JsonValue& value) override;
};

}  // namespace ph
