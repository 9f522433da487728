/*
 * Clamps the fill amount to 0..1 on waking, after field writes and in setFill(), which script
 * writes go through. Scripts can read the fill, sprite and colour but write only the fill. Waking
 * or destroying an image invalidates the Ui, if the world has one; changing its fill does not.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace ph {

PH_COMPONENT(Image, PH_FIELD(colour), PH_FIELD(sprite), PH_FIELD(fillAmount), PH_FIELD(touchTarget), PH_PROPERTY(fill),
             PH_PROPERTY(sprite), PH_PROPERTY(colour));

namespace {
// std::clamp would hand NaN back unchanged, so non-finite input is settled apart: +infinity gives
// 1, while -infinity and NaN give 0, as NaN > 0 is false.
float clampFill(float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : (f > 0 ? 1.0f : 0.0f); }
}  // namespace

void Image::setFill(float amount) { fillAmount = clampFill(amount); }

// A new graphic joins the draw list; a gone one leaves it.
void Image::wake() {
    fillAmount = clampFill(fillAmount);
    if (Ui* ui = world().service<Ui>()) ui->invalidate();
}
void Image::onDestroy() {
    if (Ui* ui = world().service<Ui>()) ui->invalidate();
}
void Image::onFieldsWritten() { fillAmount = clampFill(fillAmount); }

JsonValue Image::scriptValue() const { return JsonValue::number(fillAmount, JsonValue::Precision::Float); }

bool Image::readProperty(std::string_view name, JsonValue& out) const {
    if (name == "fill") out = JsonValue::number(fillAmount, JsonValue::Precision::Float);
    else if (name == "sprite") out = sprite ? JsonValue::string(sprite.name()) : JsonValue::null();
    else if (name == "colour") out = JsonValue::array({JsonValue::number(colour.r, JsonValue::Precision::Float),
                                                       JsonValue::number(colour.g, JsonValue::Precision::Float),
                                                       JsonValue::number(colour.b, JsonValue::Precision::Float),
                                                       JsonValue::number(colour.a, JsonValue::Precision::Float)});
    else return false;
    return true;
}

bool Image::writeProperty(std::string_view name, const JsonValue& value) {
    if (name != "fill" || !value.isNumber()) return false;
    // A number out of range is accepted and clamped, not refused: writing 1.5 stores 1 and returns
    // true.
    setFill(float(value.asNumber()));
    return true;
}

}  // namespace ph
