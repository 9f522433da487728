/*
 * Turns a UIRect's anchors, pivot, size and offset into a rectangle, and marks the Ui's layout
 * stale when they change. A plain assignment to a field in code does not mark it; the setters do.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui.h"

namespace ph {

PH_COMPONENT(UIRect, PH_FIELD(anchorMin), PH_FIELD(anchorMax), PH_FIELD(pivot), PH_FIELD(size), PH_FIELD(offset));

Rect layOutRect(const UIRect& r, const Rect& parent, float scale) {
    float ax0 = parent.x + parent.width * r.anchorMin.x, ax1 = parent.x + parent.width * r.anchorMax.x;
    float ay0 = parent.y + parent.height * r.anchorMin.y, ay1 = parent.y + parent.height * r.anchorMax.y;
    // The anchors' span is already in the parent's units, so only size and offset are scaled. In a
    // 1920 × 1080 parent at scale 2, centred anchors and size 200 × 80 give 400 × 160 with its
    // corner at (760, 460).
    float w = (ax1 - ax0) + r.size.x * scale, h = (ay1 - ay0) + r.size.y * scale;
    float px = ax0 + (ax1 - ax0) * r.pivot.x + r.offset.x * scale;
    float py = ay0 + (ay1 - ay0) * r.pivot.y + r.offset.y * scale;
    return {px - w * r.pivot.x, py - h * r.pivot.y, std::max(0.0f, w), std::max(0.0f, h)};
}

void UIRect::changed() {
    // In a world without a Ui there is no layout to mark, so the change passes silently.
    if (Ui* ui = world().service<Ui>()) ui->invalidate();
}

void UIRect::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    changed();
}
void UIRect::setPivot(Vec2 p) {
    pivot = p;
    changed();
}
void UIRect::setSize(Vec2 s) {
    size = s;
    changed();
}
void UIRect::setOffset(Vec2 o) {
    offset = o;
    changed();
}

void UIRect::wake() { changed(); }
void UIRect::onDestroy() { changed(); }
void UIRect::onParentChanged() { changed(); }
void UIRect::onFieldsWritten() { changed(); }

}  // namespace ph
