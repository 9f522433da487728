/*
 * Builds a bare Bullet world of fixed boxes in the constructor, then answers ray queries against
 * it and steps it on request. Impl owns the shapes and objects, while the Bullet world keeps plain
 * pointers to them, so they have to live as long as they are registered.
 */
#include "platform/physics/bullet_reference.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/physics_world.h"

namespace ph {

struct BulletReference::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Built from the members above, so it must stay declared after them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // The objects are destroyed before the world, so it has to drop its pointers to them first.
    ~Impl() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

BulletReference::BulletReference(const std::vector<ReferenceBox>& boxes, Setup setup) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.world.setGravity(btVector3(0, -9.81f, 0));
    if (setup == Setup::Asleep) m.world.setForceUpdateAllAabbs(false);
    for (const ReferenceBox& b : boxes) {
        auto shape = std::make_unique<btBoxShape>(toBt(b.half));
        // The margin never exceeds half the thinnest half extent: 0.2 m keeps 0.04, 0.05 m gets
        // 0.025.
        shape->setMargin(std::min(0.04f, 0.5f * std::min({b.half.x, b.half.y, b.half.z})));  // as the service does
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(btTransform(toBt(b.rotation), toBt(b.centre)));
        switch (setup) {
            case Setup::Asleep:
                o->setActivationState(ISLAND_SLEEPING);
                // The group bit is absent from the mask, so two of these boxes never pair.
                m.world.addCollisionObject(o.get(), 1 << 6, 1 << 8);  // statics pair only with bodies
                break;
            case Setup::Defaults: m.world.addCollisionObject(o.get()); break;
            case Setup::Paired: m.world.addCollisionObject(o.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter); break;
        }
        m.shapes.push_back(std::move(shape));
        m.objects.push_back(std::move(o));
    }
    m.world.updateAabbs();
}

BulletReference::~BulletReference() = default;

float BulletReference::rayClosest(Vec3 from, Vec3 direction, float length, bool exact) {
    const btVector3 a = toBt(from), b = toBt(from + direction * length);
    btCollisionWorld::ClosestRayResultCallback cb(a, b);
    // Filtering is tested both ways: the default ray group is not in the mask of the Asleep boxes,
    // so those would be missed.
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;  // a query sees every group
    if (exact) cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(a, b, cb);
    // The fraction runs along from to end, so this is metres only for a unit direction: 0.25 of 20
    // m gives 5.
    return cb.hasHit() ? float(cb.m_closestHitFraction) * length : -1;
}

// Zero substeps makes Bullet take one step of exactly dt instead of splitting it into fixed ones.
void BulletReference::step(float dt) { impl_->world.stepSimulation(dt, 0); }

}  // namespace ph
