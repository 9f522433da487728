/*
 * Turns a touch's place across the UIRect into a value between two ends. dragFrom makes the
 * position a fraction, valueAt makes that a value, and dragTo stores it and fires the bindings if
 * it changed. Waking, field writes and script writes go straight to setValue, which settles the
 * value and updates the fill without firing anything.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"

namespace ph {

PH_COMPONENT(Slider, PH_FIELD(min), PH_FIELD(max), PH_FIELD(value), PH_FIELD(wholeNumbers), PH_FIELD(interactable),
             PH_FIELD(onValueChanged), PH_FIELD(fillImage), PH_PROPERTY(value), PH_PROPERTY(interactable),
             PH_CHECK(checkContent));

void Slider::checkContent(ClassCheck& check) const {
    // At most one of the two range problems is reported. Whole numbers between 0.2 and 0.8 are
    // refused, since ceil gives 1 and floor gives 0.
    if (max < min) check.fail("max", "must be at least min (" + formatNumber(min, JsonValue::Precision::Float) + "), got " +
                                         formatNumber(max, JsonValue::Precision::Float));
    else if (wholeNumbers && std::ceil(min) > std::floor(max))
        check.fail("wholeNumbers", "no whole number lies within min (" + formatNumber(min, JsonValue::Precision::Float) +
                                       ") to max (" + formatNumber(max, JsonValue::Precision::Float) + ")");
    checkBindings(check, "onValueChanged", onValueChanged);
}

// Rounding can step outside the range, so the result is clamped again to the whole numbers inside
// it: from 0.5 to 3.5, a value of 3.5 rounds to 4 and comes back to 3.
float Slider::settle(float v) const {
    float lo = std::min(min, max), hi = std::max(min, max);
    // NaN would pass through std::clamp unchanged, so it becomes the low end, as do both
    // infinities.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // With no whole number in range (refused in content, possible from code) the value
    // stays clamped: std::clamp with its bounds crossed is undefined.
    if (wholeNumbers && std::ceil(lo) <= std::floor(hi)) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

float Slider::normalizedValue() const {
    float span = max - min;
    // An empty range gives 0 instead of dividing by zero.
    return span > 0 ? std::clamp((value - min) / span, 0.0f, 1.0f) : 0.0f;
}

float Slider::valueAt(float fraction) const {
    // A finger dragged past either side gives a fraction below 0 or above 1, which pins the value
    // to that end.
    float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    return min + (max - min) * f;
}

void Slider::setValue(float v) {
    value = settle(v);
    if (Image* im = fillImage.get()) im->setFill(normalizedValue());
}

bool Slider::dragTo(float v) {
    float before = value;
    setValue(v);
    // Compares settled values: with whole numbers, a drag from 2.1 to 2.4 stays at 2 and calls
    // nothing.
    if (value == before) return false;
    fireBindings(world(), "change", object(), onValueChanged);
    return true;
}

// Brings a value set in the scene into range and shows it in the fill before any drag.
void Slider::wake() { setValue(value); }
void Slider::onFieldsWritten() { setValue(value); }

void Slider::dragFrom(const PointerEvent& e) {
    if (!interactable) return;
    const UIRect* r = object().getComponent<UIRect>();
    if (!r) return;
    Rect px = e.ui.screenRect(*r);
    // A rectangle without width has no fraction to take.
    if (px.width <= 0) return;
    dragTo(valueAt((e.position.x - px.x) / px.width));
}

void Slider::pointerDown(const PointerEvent& e) { dragFrom(e); }
void Slider::pointerDrag(const PointerEvent& e) { dragFrom(e); }

JsonValue Slider::scriptValue() const { return JsonValue::number(value, JsonValue::Precision::Float); }

bool Slider::readProperty(std::string_view name, JsonValue& out) const {
    if (name == "value") out = JsonValue::number(value, JsonValue::Precision::Float);
    else if (name == "interactable") out = JsonValue::boolean(interactable);
    else return false;
    return true;
}

bool Slider::writeProperty(std::string_view name, const JsonValue& v) {
    // A known name with a value of the wrong type is refused just like an unknown name.
    if (name == "value" && v.isNumber()) setValue(float(v.asNumber()));
    else if (name == "interactable" && v.isBool()) interactable = v.asBool();
    else return false;
    return true;
}

}  // namespace ph
