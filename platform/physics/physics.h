#pragma once
// The physics service: Bullet behind the engine's colliders, rigid bodies, rays and
// the first-person player. No Bullet type is visible here.
//
// Once a frame, at the physics step (engine order, step 9): the transforms that moved
// since the last look are pushed; dynamic bodies advance by exactly the frame's game
// delta in ⌈60·dt − 10⁻⁶⌉ equal sub-steps (none at time scale 0; no accumulator, so
// every frame moves at 144 fps and at 30 fps alike); then the enters and exits of the
// step go to the world in one batch (World::deliverContacts).
//
// Pairs. A trigger pair (either side a trigger) reports when one side has a rigid body,
// the first-person controller or a navigation agent on its object or an ancestor. A
// solid pair reports contact enter and exit when one side is a non-kinematic body or
// the controller; the controller counts as touching solids within its skin. A pair is
// touching for a step when it overlapped after any sub-step or, for a continuous
// trigger body, when the body's swept path crossed it. Colliders on the same body or
// controller never pair with each other.
//
// Statics. A collider with no RigidBody, controller or agent on its object or an
// ancestor is static: it sleeps, never pairs with another static and its bounds are
// refreshed only when its object moves (a door swung by its clip).
//
// Agents. The colliders of a navigation agent's object (or below it) go where the
// agent walks them and push no body aside: the agent follows its mesh only. They pair
// with triggers, and rays and the player's capsule still meet them.
//
// Queries see transforms as they are at the moment of the query: moves made since the
// last step are pushed first.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/core/ray.h"
#include "platform/core/service.h"
#include "platform/physics/debug_rays.h"
#include "platform/physics/rigid_body.h"

namespace ph {

class Camera;
class Collider;
class Component;
class FirstPersonController;
class PhysicsWorld;

// Every layer but 2 ("Ignore Raycast").
inline constexpr LayerMask kDefaultRaycastLayers = LayerMask::allBut({2});

struct RayHit {
    Collider* collider = nullptr;  // the nearest collider hit
    Object* object = nullptr;      // its object
    Vec3 point;                    // m, world
    Vec3 normal;                   // unit, world: the surface's outward normal
    float distance = 0;            // m from the ray's origin
};

class Physics : public System {
public:
    static constexpr float kGravity = 9.81f;         // m/s², down
    static constexpr float kSubStep = 1.0f / 60;     // s: the longest sub-step
    static constexpr float kContactOffset = 0.01f;   // m: solids this close touch
    static constexpr float kMaxRayLength = 10000;    // m: longer (or infinite) rays stop here

    explicit Physics(World& world);
    ~Physics() override;

    // --- queries -------------------------------------------------------------
    // The nearest collider along the ray within maxDistance (m, >= 0) on a layer of
    // `layerMask`. A collider containing the origin is not hit; triggers only when
    // queriesHitTriggers() is on. False, and `hit` untouched, when nothing is hit.
    bool raycast(const Ray& ray, float maxDistance, RayHit& hit, LayerMask layerMask = kDefaultRaycastLayers);
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                 LayerMask layerMask = kDefaultRaycastLayers);
    // The ray through the centre of a camera's view, from its near plane.
    static Ray centreRay(const Camera& camera);

    // --- settings ------------------------------------------------------------
    // Whether queries hit trigger colliders: one global setting, off by default.
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

    // --- the debug-ray view ----------------------------------------------------
    DebugRays& debugRays() { return debugRays_; }

    // --- read-outs -------------------------------------------------------------
    int subStepsOfLastStep() const;  // 0 at time scale 0
    size_t colliderCount() const;    // colliders taking part
    size_t bodyCount() const;        // simulated (non-kinematic) bodies
    // The first-person controllers enabled on active objects, in creation order.
    const std::vector<FirstPersonController*>& controllers() const;

    // Whether `c` takes part as a static (no RigidBody, controller or agent on its
    // object or an ancestor); false when it takes no part. For the navigation mesh.
    bool isStatic(const Collider& c);

    // --- for components of this service and the navigation agents ---------------
    // A RigidBody, controller or agent came, went or changed on `o`: its subtree's
    // colliders are sorted again (static or not, which body) before the next query.
    void ownerChanged(Object& o);
    // Whether a navigation agent is on `o`. The navigation service sets the test.
    static void setAgentTest(bool (*isAgent)(const Object&));
    PhysicsWorld& world() { return *impl_; }

    // --- System ----------------------------------------------------------------
    void input(World&) override;
    void motion(World&, float dt) override;
    void physics(World&, float dt) override;

private:
    std::unique_ptr<PhysicsWorld> impl_;
    DebugRays debugRays_;
    bool queriesHitTriggers_ = false;
};

// ⌈60·dt − 10⁻⁶⌉: the number of equal sub-steps for a frame of dt seconds (0 for 0).
int physicsSubSteps(double dt);

}  // namespace ph
