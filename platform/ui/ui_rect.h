#pragma once
// The rectangle of a UI element inside its parent's (the canvas for a top element), in
// canvas units: anchors are fractions of the parent (0,0 its bottom left, 1,1 its top
// right); the element's size is the anchors' span plus `size`; its pivot (a fraction
// of its own rectangle) sits at the anchors' point for that pivot, moved by `offset`.
// Anchors together at the centre and `size` 200 × 80 make a 200 × 80 box in the
// middle; anchors (0,0)–(1,1) with `size` 0 fill the parent.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ph {

class UIRect : public Component {
public:
    // --- scene-set; at run time change them through the setters --------------
    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent, 0..1
    Vec2 anchorMax{0.5f, 0.5f};  // fractions of the parent, 0..1, >= anchorMin
    Vec2 pivot{0.5f, 0.5f};      // fraction of this rectangle
    Vec2 size{100, 100};         // canvas units added to the anchors' span
    Vec2 offset;                 // canvas units from the anchors' point to the pivot

    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);
    void setSize(Vec2 s);
    void setOffset(Vec2 o);

    // --- lifecycle ---------------------------------------------------------
    void wake() override;
    void onDestroy() override;
    void onParentChanged() override;
    void onFieldsWritten() override;

private:
    void changed();
};

// The rectangle of a child with `r`'s values inside `parent` (any units, y up).
struct Rect;
Rect layOutRect(const UIRect& r, const Rect& parent, float scale);

}  // namespace ph
