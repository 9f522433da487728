#pragma once
// A rigid body: its object (and the colliders on it and below it) moves under
// physics, or, kinematic, only where code puts it. A non-kinematic body is simulated
// with the first collider on its own object as its shape; further colliders on it or
// its children go with it, report contacts and take ray hits, but do not collide. A
// RigidBody on the first-person player's object belongs to the controller: no second
// body is made, and making it kinematic freezes the player.
#include "platform/core/component.h"

namespace ph {

class ClassCheck;

// How addForce's vector acts on the body.
enum class ForceMode {
    Force,           // N, spread over the next physics step
    Acceleration,    // m/s², over the next physics step, whatever the mass
    Impulse,         // N·s, at once: the velocity changes by force / mass
    VelocityChange,  // m/s, at once, whatever the mass
};

class RigidBody : public Component {
public:
    // --- scene-set (game code may change them at run time) ---------------------
    float mass = 1;               // kg, > 0 on a body that is not kinematic
    bool isKinematic = false;     // moved only by code: not by forces, gravity or contacts
    bool useGravity = true;       // 9.81 m/s² down
    bool continuous = false;      // swept detection: a fast small body cannot pass a collider
    float drag = 0;               // 1/s, >= 0: the speed falls by 1 / (1 + drag × dt) a step
    bool freezeRotation = false;  // contacts do not turn it

    // --- velocity and forces -----------------------------------------------
    // m/s, world. Zero on a kinematic body or one whose object is inactive. A written
    // velocity that is not finite is logged and ignored.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // A force in world axes; the relative form takes the body's own axes.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // --- lifecycle ---------------------------------------------------------
    void onEnable() override;
    void onDisable() override;

    void checkContent(ClassCheck& check) const;
};

}  // namespace ph
