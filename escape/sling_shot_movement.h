#pragma once
// The slingshot hand model: pressing the fire button pulls it back, releasing it lets
// go and fires a copy of the stone template from StonePos. The shot waits for neither
// motion, and the release does not look at the supply: the fire button's state is the
// only guard.
#include "platform/core/component.h"

class SlingShotMovement : public ph::Component {
public:
    static constexpr float kPullSeconds = 0.3f;  // s: the pull and the return

    // --- run time ------------------------------------------------------------
    ph::Vec3 NormalPos;  // the model's rest local position, taken at start

    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef slingshotpos;  // the pulled-back pose: its local position
    // The projectile template, with a stone, a RigidBody and a trigger collider. It is
    // active itself under an inactive holder, so only its copies (at the scene's root)
    // start and launch.
    ph::ObjectRef Stone;
    ph::ObjectRef StonePos;      // where a shot starts and the way it faces

    // --- lifecycle ---------------------------------------------------------
    void start() override;

    // --- operations (the fire button's press and release) ----------------------
    void ButtonDown();
    void ButtonUp();

    void checkContent(ph::ClassCheck& check) const;
};
