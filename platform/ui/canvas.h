#pragma once
// The root of a retained UI: everything under it with a UIRect is laid out on the
// screen, scaled from a reference resolution (phone landscape by default). The canvas
// object itself needs no UIRect: its rectangle is the whole screen.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ph {

class ClassCheck;

class Ui;

class Canvas : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    Vec2 referenceResolution{1920, 1080};  // canvas units the layout is written for, > 0
    // 0 scales by the screen's width alone, 1 by its height alone, between the two a
    // blend (in log space, so a screen twice as wide and half as high keeps scale 1).
    float match = 0.5f;
    int sortOrder = 0;  // higher draws above and is hit first

    // --- run time: these redo the layout -------------------------------------
    void setReferenceResolution(Vec2 r);
    void setMatch(float m);
    void setSortOrder(int order);

    // --- lifecycle ---------------------------------------------------------
    void wake() override;
    void onEnable() override;   // switching a canvas on or off lays out again
    void onDisable() override;
    void onDestroy() override;
    void onParentChanged() override;
    void onFieldsWritten() override;
    void checkContent(ClassCheck& check) const;

private:
    void changed();
};

}  // namespace ph
