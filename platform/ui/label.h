#pragma once
// A UI text label inside its UIRect. A disabled label is not drawn. Labels are never
// touch targets.
#include <string>

#include "platform/content/asset.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ph {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Label : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    std::string text;
    float fontSize = 32;                                // canvas units, > 0
    Colour colour{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;                                   // break lines at the rectangle's width
    FontRef font;                                       // none: the renderer's default font
    // A ring of this colour round every letter, so the text reads on any background
    // (a title over a wall and a roof); alpha 0 (the default) draws none.
    Colour outline{0, 0, 0, 0};
    float outlineWidth = 3;                             // canvas units, >= 0

    // --- run time ------------------------------------------------------------
    void setText(std::string t) { text = std::move(t); }
    void setColour(Colour c) { colour = c; }

    // --- lifecycle, script -----------------------------------------------------
    void wake() override;
    void onDestroy() override;
    JsonValue scriptValue() const override;  // the text
    bool readProperty(std::string_view name, JsonValue& out) const override;
    bool writeProperty(std::string_view name, const JsonValue& value) override;
};

}  // namespace ph
