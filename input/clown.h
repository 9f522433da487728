#pragma once
// A third-person character driven by the named axes: every frame it probes for ground,
// feeds the player's input into its animation controller and moves and turns its body
// by what the controller gives back ("speed", "angle"). Left Shift ramps a run blend,
// the "Jump" button starts the controller's jump, and the jump clip's take-off event
// calls jump(), which kicks the body up (and forward, by the run blend).
//
// Its object needs a RigidBody (not kinematic, freezeRotation on) and an
// AnimationController whose controller declares the bools "gr", "jump" and the
// floats "walk", "turn", "run", "speed", "angle".
#include "platform/anim/animation_controller.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/rigid_body.h"

class Clown : public ph::Component {
public:
    // --- taken at wake from its own object ----------------------------------
    ph::Ref<ph::RigidBody> rigidbo;          // the character's body
    ph::ObjectRef trans;                     // the character: position, forward, rotation
    ph::Ref<ph::AnimationController> anim;   // its animations
    // --- every frame -------------------------------------------------------
    bool grounded = false;  // a ground probe hit something this frame
    float run = 0;          // the run blend, 0..1: +-0.025 a frame with Left Shift
    // --- scene-set ---------------------------------------------------------
    float jumpforce = 0;    // m/s, finite: the upward velocity change of a jump

    // Five downward probes, each kProbeLength long from the position plus one of these
    // offsets in world axes (m), tried in this order until one hits. They do not turn
    // with the character: probe 1 always lies towards world +x and +z.
    static constexpr float kProbeLength = 0.15f;  // m: 0.1 above the position to 0.05 below
    static constexpr ph::Vec3 kProbes[5] = {
        {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, -0.1f}, {0, 0.1f, 0}, {-0.1f, 0.1f, -0.1f}, {-0.1f, 0.1f, 0.1f}};
    static constexpr float kRunStep = 0.025f;  // run blend per frame (not per second): 40 frames to full
    // s: the longest a jump's kick is left to physics while the probes still reach ground.
    static constexpr double kKickHold = 0.25;

    // --- lifecycle ---------------------------------------------------------
    void wake() override;    // takes rigidbo, trans and anim
    void update() override;  // probes, then the controller's parameters and the motion

    // --- operations: clip events alone (PH_EVENT_OP) ----------------------
    // The jump clip's take-off: an instant velocity change of world up x jumpforce plus
    // forward x 2 x run (m/s), whatever the mass. Buttons, scripts and delayed calls
    // cannot call it.
    void jump();

    void checkContent(ph::ClassCheck& check) const;

private:

    // From jump() until the first frame no probe hits: the body keeps the kick. Without
    // this the probes still reach the ground right after it unless the kick lifts the
    // body 0.05 m in one frame, and the ground velocity wipes it out.
    bool kicked_ = false;
    double kickedAt_ = 0;  // s, game time of the last jump()
};
