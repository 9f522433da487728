#pragma once
// A UI graphic: a sprite (or a plain colour) filling its UIRect, tinted by `colour` and
// cut horizontally by the fill amount (a bar that empties). A disabled image is not
// drawn and takes no touch. It is a touch target while its flag is on.
#include "platform/content/asset.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ph {

class Image : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    Colour colour;              // tint, each 0..1
    SpriteRef sprite;           // none: a plain rectangle of `colour`
    float fillAmount = 1;       // 0..1 of the width shown, from the left
    bool touchTarget = true;    // takes touches (when active and enabled)

    // --- run time ------------------------------------------------------------
    void setFill(float amount);  // clamped to 0..1 (NaN reads as 0)
    float fill() const { return fillAmount; }
    void setColour(Colour c) { colour = c; }
    void setSprite(SpriteRef s) { sprite = s; }
    void setTouchTarget(bool on) { touchTarget = on; }
    // Drawn: on an active object and enabled; a touch target when the flag is on too.
    bool isTouchTarget() const { return touchTarget && isActiveAndEnabled(); }

    // --- lifecycle, script -----------------------------------------------------
    void wake() override;
    void onDestroy() override;
    void onFieldsWritten() override;
    JsonValue scriptValue() const override;  // the fill amount
    bool readProperty(std::string_view name, JsonValue& out) const override;
    bool writeProperty(std::string_view name, const JsonValue& value) override;
};

}  // namespace ph
