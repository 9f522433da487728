/*
 * Builds a Bullet world of motionless boxes, then measures two things in it: closest-hit rays, and
 * how many colliders a set of moved shapes touches. The constructor fills the world and gives each
 * box its bounds, which both kinds of query rely on. Movers are added later, placed by hand and
 * counted at the end of each step, so a new position shows in the count only after the next step.
 * Collision groups and masks decide what each query meets. Bullet holds raw pointers throughout,
 * while Impl owns the objects behind them.
 */
#include "platform/physics/bullet_reference.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/physics_world.h"

namespace ph {

// Member order matters: the world is built from the four parts above it, and is destroyed before
// them.
struct BulletReference::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // The body points at the shape, so the shape is declared first and outlives it. Both sit on
    // the heap, so their addresses hold when the vector grows.
    struct Mover {
        std::unique_ptr<btConvexShape> shape;
        std::unique_ptr<btRigidBody> body;
        float reach = 0;
        int mask = btBroadphaseProxy::AllFilter;  // the groups its test meets
    };
    std::vector<Mover> movers;
    int touches = 0;

    // The vectors are declared after the world and so are freed before it; without these removals
    // it would be left holding dangling pointers.
    ~Impl() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
        for (auto& m : movers) world.removeRigidBody(m.body.get());
    }
};

namespace {

// Bits above Bullet's built-in filter groups, which end at 1 << 5.
constexpr int kStaticGroup = 1 << 6, kBodyGroup = 1 << 8, kTriggerGroup = 1 << 9;

// Counts each collider the mover touches once (Bullet reports every contact point).
struct Touches : btCollisionWorld::ContactResultCallback {
    explicit Touches(int groups) : groups(groups) {}
    // Sleeping statics and triggers pair with nothing; the test meets them by group.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return (proxy->m_collisionFilterGroup & groups) != 0; }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        // Comparing with the previous collider is enough because Bullet finishes one before
        // starting the next: points on A, A, B count 2.
        if (other->getCollisionObject() != last) ++count;
        last = other->getCollisionObject();
        return 0;
    }
    int groups;
    int count = 0;
    const btCollisionObject* last = nullptr;
};

}  // namespace

BulletReference::BulletReference(const std::vector<ReferenceBox>& boxes, Setup setup) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.world.setGravity(btVector3(0, -9.81f, 0));
    // Steps then refresh the bounds of active objects only, so sleeping boxes keep those set at
    // the end of this constructor.
    if (setup == Setup::Asleep) m.world.setForceUpdateAllAabbs(false);
    for (const ReferenceBox& b : boxes) {
        auto shape = std::make_unique<btBoxShape>(toBt(b.half));
        // Keeps the margin inside thin boxes: a smallest half extent of 0.05 gives 0.025, one of
        // 0.5 gives 0.04.
        shape->setMargin(std::min(0.04f, 0.5f * std::min({b.half.x, b.half.y, b.half.z})));  // as the service does
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(btTransform(toBt(b.rotation), toBt(b.centre)));
        if (b.trigger) {
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setActivationState(ISLAND_SLEEPING);
            m.world.addCollisionObject(o.get(), kTriggerGroup, 0);
        } else switch (setup) {
            case Setup::Asleep:
                o->setActivationState(ISLAND_SLEEPING);
                m.world.addCollisionObject(o.get(), kStaticGroup, kBodyGroup);  // statics pair only with bodies
                break;
            case Setup::Defaults: m.world.addCollisionObject(o.get()); break;
            case Setup::Paired: m.world.addCollisionObject(o.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter); break;
        }
        m.shapes.push_back(std::move(shape));
        m.objects.push_back(std::move(o));
    }
    // Bullet's own bounds, widened by its contact threshold (2 cm), as it gives every
    // object it steps: the movers' contact tests find a static within that of touching.
    for (auto& o : m.objects) m.world.updateSingleAabb(o.get());
}

BulletReference::~BulletReference() = default;

float BulletReference::rayClosest(Vec3 from, Vec3 direction, float length, bool exact) {
    const btVector3 a = toBt(from), b = toBt(from + direction * length);
    btCollisionWorld::ClosestRayResultCallback cb(a, b);
    // Bullet also checks this group against each object's mask. Sleeping statics accept only
    // kBodyGroup, so the callback's default group would miss them; triggers have mask 0, so rays
    // still pass through.
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;  // a query sees every group
    if (exact) cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(a, b, cb);
    // The fraction runs along from-to, so this is in metres only for a unit direction: 0.25 of a
    // length of 8 gives 2.
    return cb.hasHit() ? float(cb.m_closestHitFraction) * length : -1;
}

int BulletReference::addMover(const ReferenceMover& mover, Vec3 at, Quat rotation) {
    Impl::Mover m;
    if (mover.shape == ReferenceMover::Capsule) {
        // Bullet wants the length between the cap centres: height 1.8 with radius 0.3 gives 1.2.
        m.shape = std::make_unique<btCapsuleShape>(mover.radius, mover.height - 2 * mover.radius);
    } else {
        auto box = std::make_unique<btBoxShape>(toBt(mover.half));
        box->setMargin(std::min(0.04f, 0.5f * std::min({mover.half.x, mover.half.y, mover.half.z})));
        m.shape = std::move(box);
    }
    m.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, m.shape.get()));
    m.body->setCollisionFlags(m.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    m.body->setActivationState(DISABLE_DEACTIVATION);
    m.body->setWorldTransform(btTransform(toBt(rotation), toBt(at)));
    // Bullet derives a kinematic body's velocity from the change since this transform; starting
    // them equal avoids a false jump from the origin.
    m.body->setInterpolationWorldTransform(m.body->getWorldTransform());
    m.reach = mover.reach;
    m.mask = mover.triggersOnly ? kTriggerGroup : kStaticGroup | kTriggerGroup;
    impl_->world.addRigidBody(m.body.get());  // Bullet's kinematic defaults: no pairs with statics
    impl_->movers.push_back(std::move(m));
    // Movers are never removed, so an index stays valid for the object's life.
    return int(impl_->movers.size()) - 1;
}

void BulletReference::moveMover(int index, Vec3 at, Quat rotation) {
    impl_->movers[size_t(index)].body->setWorldTransform(btTransform(toBt(rotation), toBt(at)));
}

void BulletReference::step(float dt) {
    Impl& m = *impl_;
    // With 0 sub-steps Bullet advances once by exactly dt, rather than in fixed slices.
    m.world.stepSimulation(dt, 0);
    m.touches = 0;
    for (Impl::Mover& mover : m.movers) {
        Touches cb(mover.mask);
        cb.m_closestDistanceThreshold = mover.reach;
        m.world.contactTest(mover.body.get(), cb);
        m.touches += cb.count;
    }
}

int BulletReference::lastTouches() const { return impl_->touches; }

}  // namespace ph
