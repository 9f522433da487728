#pragma once
// An outline round an object, drawn by the window while this component is enabled on
// an active object: round the meshes of its object and of the objects below it, over
// whatever stands in front of them, so a thing to use is found behind a chair. Game
// code switches it off once the object has served (an item used on its target), and
// the outline is gone in that frame's picture.
#include <vector>

#include "platform/core/component.h"

namespace ph {

class World;

class HighlightEffect : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    Colour colour{1, 0.85f, 0.2f, 1};  // the outline's colour
    float width = 3;                   // px, > 0: the outline's thickness on screen

    // --- lifecycle ---------------------------------------------------------
    void onEnable() override;   // joins the drawn outlines
    void onDisable() override;

    // What the window asks each frame.
    bool drawn() const { return isActiveAndEnabled(); }
    // Every one drawn now in `world`, in creation order; allocation-free once `out` has
    // room.
    static void drawnIn(const World& world, std::vector<HighlightEffect*>& out);
};

}  // namespace ph
