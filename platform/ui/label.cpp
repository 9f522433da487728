/*
 * Registers the label's fields with the component system and exposes its text to scripts. Waking
 * and destruction both invalidate the UI, if that service exists, so that it takes account of the
 * label coming or going.
 */
#include "platform/ui/label.h"

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace ph {

PH_ENUM(TextAlignment, PH_ENUMERATOR(UpperLeft), PH_ENUMERATOR(UpperCenter), PH_ENUMERATOR(UpperRight),
        PH_ENUMERATOR(MiddleLeft), PH_ENUMERATOR(MiddleCenter), PH_ENUMERATOR(MiddleRight),
        PH_ENUMERATOR(LowerLeft), PH_ENUMERATOR(LowerCenter), PH_ENUMERATOR(LowerRight));

PH_COMPONENT(Label, PH_FIELD(text), PH_FIELD(fontSize), PH_FIELD(colour), PH_FIELD(alignment), PH_FIELD(wrap),
             PH_FIELD(font), PH_FIELD(outline), PH_FIELD(outlineWidth), PH_PROPERTY(text));

void Label::wake() {
    if (Ui* ui = world().service<Ui>()) ui->invalidate();
}
void Label::onDestroy() {
    if (Ui* ui = world().service<Ui>()) ui->invalidate();
}

JsonValue Label::scriptValue() const { return JsonValue::string(text); }

bool Label::readProperty(std::string_view name, JsonValue& out) const {
    if (name != "text") return false;
    out = JsonValue::string(text);
    return true;
}

bool Label::writeProperty(std::string_view name, const JsonValue& value) {
    // Another name or a non-string value is refused and leaves the text as it was: the number 5 is
    // not turned into "5".
    if (name != "text" || !value.isString()) return false;
    text = value.asString();
    return true;
}

}  // namespace ph
