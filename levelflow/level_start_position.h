#pragma once
// Puts the first-person player at the start point of the level saved under "Level",
// once, at the scene's first frame. Only the position changes; the rotation stays as
// the scene has it. Levels 10 to 14, and any other value, keep the scene's position.
#include "platform/core/component.h"
#include "platform/core/math.h"

class LevelStartPosition : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef Player;  // the player to move; required

    // World-space start points of levels 0..9, m.
    static const ph::Vec3 kStartPoints[10];

    void start() override;
    void checkContent(ph::ClassCheck& check) const;
};
