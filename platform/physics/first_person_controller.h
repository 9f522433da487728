#pragma once
// The first-person player: a capsule that walks by the move input, turns its body by
// horizontal look and its camera by vertical look, falls, climbs steps and stairs,
// slides along walls and never passes through them. It is the player object's own
// collider (its tag and layer; rays hit it; callbacks name it) and counts as touching
// any solid within kSkin.
//
// Frame by frame (engine order): look turns the view at the input step, unscaled;
// walking and falling run in the motion step by the game delta (none at time scale
// 0). It moves only while its object is active and takes input only while `controls`
// is active (unset: always). A kinematic RigidBody on its object freezes it; a
// non-kinematic one is the controller's own, never a second body.
//
// Game code may still place and turn the player: a written position moves the capsule
// at once (trigger volumes report in the next physics step); a written rotation is
// adopted, yaw on the body and pitch on the camera, and levelled when input applies.
#include "platform/core/camera.h"
#include "platform/core/collider.h"
#include "platform/physics/move_look_input.h"

namespace ph {

class ClassCheck;

class FirstPersonController : public Collider {
public:
    static constexpr float kSkin = 0.02f;  // m: solids this close count as touched

    // --- scene-set ---------------------------------------------------------
    Ref<Camera> camera;         // turned by vertical look; unset: the first Camera below
    ObjectRef controls;         // input applies only while this is active; unset: always
    float walkSpeed = 3.5f;     // m/s, >= 0; no momentum on the ground
    float radius = 0.3f;        // m, > 0; no wider than the navigation agent
    float height = 1.8f;        // m, >= 2 × radius, centred on the pivot
    float stepOffset = 0.3f;    // m, >= 0: the highest step it walks up
    float slopeLimit = 45;      // degrees, 0..90: the steepest ground it walks on
    float pitchLimit = 85;      // degrees, 0..90: how far the camera looks up or down

    // --- input -------------------------------------------------------------
    // Its own move and look, for scripts and code; the input service's (stick, keys,
    // look pad, mouse) come on top.
    MoveLookInput& input() { return input_; }
    // The move it walks by: its own and the input service's, no longer than 1.
    Vec2 wishedMove() const;
    // Whether input applies now: `controls` unset or active.
    bool takesInput() const;

    // --- state -------------------------------------------------------------
    bool isGrounded() const { return grounded_; }
    Vec3 velocity() const { return velocity_; }  // m/s, the last motion step's
    // A kinematic RigidBody on the object: no walking, falling or turning.
    bool frozen() const;
    // The camera it turns: `camera`, else the first Camera among the descendants.
    Camera* viewCamera() const;

    // --- lifecycle ---------------------------------------------------------
    void start() override;

    void checkContent(ClassCheck& check) const;

private:
    friend class PhysicsWorld;
    MoveLookInput input_;
    bool grounded_ = false;
    Vec3 velocity_;      // m/s
    float fallSpeed_ = 0;  // m/s, > 0 downward
    Vec3 lastGood_;      // m: the last finite position, for a bad write
    bool hasLastGood_ = false;
    bool badReported_ = false;
};

}  // namespace ph
