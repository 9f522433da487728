/*
 * Connects the engine to a PhysicsWorld that it owns: rays, counts and the three frame calls all
 * go there, while the trigger setting and the debug rays stay in the service. Colliders reach the
 * same world by another path, a watcher set up during static initialisation, which looks up the
 * Physics service of the collider's own world on each notice.
 */
#include "platform/physics/physics.h"

#include "platform/core/camera.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace ph {

namespace {

// Null when the component's world runs no Physics service; both watcher callbacks drop the notice
// then.
PhysicsWorld* physicsOf(const Component& c) {
    Physics* p = c.world().service<Physics>();
    return p ? &p->world() : nullptr;
}

// The core tells us about colliders through these; a world without this service
// ignores them.
const bool kWatching = [] {
    Collider::setWatcher({[](Collider& c) {
                              if (PhysicsWorld* w = physicsOf(c)) w->colliderLive(c);
                          },
                          [](Collider& c) {
                              if (PhysicsWorld* w = physicsOf(c)) w->colliderGone(c);
                          }});
    return true;
}();

}  // namespace

Physics::Physics(World& world) : impl_(std::make_unique<PhysicsWorld>(world, *this)) {
    (void)kWatching;
    // These closures capture `this`, so the destructor has to withdraw every name published here;
    // a new name must go into its list too.
    NamedValues& nv = world.namedValues();
    nv.publish("physics.colliders", [this] { return JsonValue::integer(int64_t(colliderCount())); });
    nv.publish("physics.bodies", [this] { return JsonValue::integer(int64_t(bodyCount())); });
    nv.publish("physics.substeps", [this] { return JsonValue::integer(subStepsOfLastStep()); });
    nv.publish("physics.debugRays", [this] { return JsonValue::integer(int64_t(debugRays_.rays().size())); });
}

// impl_ still exists while this body runs, so the scene can be reached through it; members are
// destroyed only afterwards.
Physics::~Physics() {
    World& w = impl_->scene();
    for (const char* n : {"physics.colliders", "physics.bodies", "physics.substeps", "physics.debugRays"})
        w.namedValues().withdraw(n);
}

bool Physics::raycast(const Ray& ray, float maxDistance, RayHit& hit, LayerMask layerMask) {
    return impl_->raycast(ray.origin, ray.direction, maxDistance, layerMask.bits, queriesHitTriggers_, hit);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, LayerMask layerMask) {
    return impl_->raycast(origin, direction, maxDistance, layerMask.bits, queriesHitTriggers_, hit);
}

Ray Physics::centreRay(const Camera& camera) { return camera.viewportPointToRay({0.5f, 0.5f}); }

int Physics::subStepsOfLastStep() const { return impl_->lastSubSteps(); }
size_t Physics::colliderCount() const { return impl_->colliderCount(); }
size_t Physics::bodyCount() const { return impl_->bodyCount(); }
const std::vector<FirstPersonController*>& Physics::controllers() const { return impl_->controllers(); }

// Syncs first, so a collider enabled or moved under a new parent since the last step is judged by
// its present owner.
bool Physics::isStatic(const Collider& c) {
    impl_->sync();
    const Entry* e = impl_->entryOf(c);
    return e && e->side == Side::Static;
}

void Physics::ownerChanged(Object& o) { impl_->ownerChanged(o); }
void Physics::setAgentTest(bool (*isAgent)(const Object&)) { PhysicsWorld::agentTest = isAgent; }

void Physics::input(World& world) {
    debugRays_.expire(world);
    impl_->input();
}

void Physics::motion(World&, float dt) { impl_->motion(dt); }
void Physics::physics(World&, float dt) { impl_->step(dt); }

PH_SERVICE(Physics, Physics);

}  // namespace ph
