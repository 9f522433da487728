/*
 * Runs a button's click bindings, with pointer clicks going through press(), and lets interactable
 * be read and written by name. A button with shortcut keys hands itself to the Ui service.
 */
#include "platform/ui/button.h"

#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace ph {

PH_COMPONENT(Button, PH_FIELD(interactable), PH_FIELD(onClick), PH_FIELD(shortcut), PH_PROPERTY(interactable),
             PH_CHECK(checkContent));

void Button::wake() {
    if (!shortcut.empty())
        if (Ui* ui = world().service<Ui>()) ui->addShortcutButton(*this);
}

// Keys can arrive after the first wake, so the shortcut test runs again here.
void Button::onFieldsWritten() { wake(); }

void Button::checkContent(ClassCheck& check) const { checkBindings(check, "onClick", onClick); }

bool Button::press() {
    if (!isActiveAndEnabled() || !interactable) return false;
    fireBindings(world(), "click", object(), onClick);
    return true;
}

void Button::pointerClick(const PointerEvent&) { press(); }

bool Button::readProperty(std::string_view name, JsonValue& out) const {
    if (name != "interactable") return false;
    out = JsonValue::boolean(interactable);
    return true;
}

bool Button::writeProperty(std::string_view name, const JsonValue& value) {
    // A value that is not a boolean is refused, and interactable keeps its old state.
    if (name != "interactable" || !value.isBool()) return false;
    interactable = value.asBool();
    return true;
}

}  // namespace ph
