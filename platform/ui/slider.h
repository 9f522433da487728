#pragma once
// A horizontal slider from `min` (left) to `max` (right) across its UIRect. A drag
// sets the value from the touch and calls onValueChanged when the value changes; a
// value set from code calls nothing.
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_binding.h"

namespace ph {

class ClassCheck;

class Image;

class Slider : public Component, public PointerHandler {
public:
    // --- scene-set ---------------------------------------------------------
    float min = 0;                          // the value at the left end
    float max = 1;                          // the value at the right end, >= min
    float value = 0;                        // kept within min..max
    bool wholeNumbers = false;              // values round to whole numbers
    bool interactable = true;               // false: drags change nothing
    std::vector<UiBinding> onValueChanged;  // called after a drag changed the value
    Ref<Image> fillImage;                   // optional: its fill follows the value

    // --- run time ------------------------------------------------------------
    // From code: clamps (and rounds), updates the fill, calls nothing.
    void setValue(float v);
    // As a player's drag: the same, then the bindings when the value changed. Returns
    // whether it changed.
    bool dragTo(float v);
    float normalizedValue() const;  // 0..1 across min..max
    float valueAt(float fraction) const;  // the value at a fraction of the width

    // --- lifecycle, pointers, script -------------------------------------------
    void wake() override;
    void onFieldsWritten() override;
    void pointerDown(const PointerEvent&) override;
    void pointerDrag(const PointerEvent&) override;
    JsonValue scriptValue() const override;  // the value
    void checkContent(ClassCheck& check) const;
    bool readProperty(std::string_view name, JsonValue& out) const override;
    bool writeProperty(std::string_view name, const JsonValue& value) override;

private:
    float settle(float v) const;  // clamped, rounded
    void dragFrom(const PointerEvent& e);
};

}  // namespace ph
