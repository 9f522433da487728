// Rays and the controller's capsule sweeps. Every query first brings Bullet up to the
// scene (sync), so it sees transforms as they are at the moment of the query.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/physics_world.h"

namespace ph {

namespace {

bool insideBox(const btVector3& lo, const btVector3& hi, const btVector3& p) {
    return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() && p.y() <= hi.y() && p.z() <= hi.z();
}

// Whether the world point lies in the entry's shape (its surface counts as inside).
bool contains(const Entry& e, const btVector3& world) {
    const btVector3 p = e.co->getWorldTransform().invXform(world);
    const ShapeDims& d = e.dims;
    switch (d.type) {
        case ShapeDims::Box:
            return std::fabs(p.x()) <= d.half.x && std::fabs(p.y()) <= d.half.y && std::fabs(p.z()) <= d.half.z;
        case ShapeDims::Sphere: return p.length2() <= d.radius * d.radius;
        case ShapeDims::Capsule: {
            btVector3 q = p;
            q[d.axis] -= std::clamp(float(p[d.axis]), -d.halfLine, d.halfLine);
            return q.length2() <= d.radius * d.radius;
        }
    }
    return false;
}

struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const PhysicsWorld& w, const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), w(w), mask(mask), triggers(triggers) {
        // Bullet's default ray test against rounded shapes is off by up to 4 mm on a
        // capsule's side; the GJK cast is exact there, and the same on boxes.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int slot = co->getUserIndex();
        if (slot < 0) return false;
        const Entry& e = w.entries()[size_t(slot)];
        if (!e.collider || (e.trigger && !triggers)) return false;
        if (!(mask >> e.collider->object().layer() & 1u)) return false;
        // A collider that holds the origin is not hit: the ray starts inside it.
        return !(insideBox(proxy->m_aabbMin, proxy->m_aabbMax, m_rayFromWorld) && contains(e, m_rayFromWorld));
    }

    const PhysicsWorld& w;
    uint32_t mask;
    bool triggers;
};

// The nearest solid the controller's capsule runs into; surfaces it leaves are not hits,
// so a capsule that starts touching (or slightly inside) can always move away.
struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
    CapsuleSweep(const PhysicsWorld& w, const Entry& self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), w(w), self(self), motion(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int slot = co->getUserIndex();
        if (slot < 0) return false;
        const Entry& e = w.entries()[size_t(slot)];
        return e.collider && e.co && !e.trigger && &e != &self && (!self.owner || e.owner != self.owner);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

    const PhysicsWorld& w;
    const Entry& self;
    btVector3 motion;
};

// The deepest overlap of a capsule with static solids.
struct StaticOverlap : btCollisionWorld::ContactResultCallback {
    StaticOverlap(const PhysicsWorld& w, const btCollisionObject* probe) : w(w), probe(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int slot = co->getUserIndex();
        if (slot < 0) return false;
        const Entry& e = w.entries()[size_t(slot)];
        return e.collider && !e.trigger && e.side == Side::Static;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = float(cp.getDistance());
        if (d < deepest) {
            deepest = d;
            // The normal is on the second object, towards the first.
            const btVector3 n = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push = n * -d;
        }
        return 0;
    }

    const PhysicsWorld& w;
    const btCollisionObject* probe;
    float deepest = -1e-4f;  // m: shallower overlaps are left alone
    btVector3 push{0, 0, 0};
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool triggers, RayHit& hit) {
    const Vec3 dir = normalized(direction);
    if (!isFinite(origin) || !isFinite(dir) || length(dir) == 0 || !(maxDistance > 0)) return false;
    const float len = std::min(maxDistance, Physics::kMaxRayLength);
    sync();
    const btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    RayQuery q(*this, from, to, layerMask, triggers);
    bt_->rayTest(from, to, q);
    if (!q.hasHit()) return false;
    const Entry& e = entries_[size_t(q.m_collisionObject->getUserIndex())];
    hit.collider = e.collider;
    hit.object = &e.collider->object();
    hit.distance = float(q.m_closestHitFraction) * len;
    hit.point = origin + dir * hit.distance;
    hit.normal = normalized(fromBt(q.m_hitNormalWorld));
    return true;
}

bool PhysicsWorld::sweepCapsule(const Entry& self, Vec3 from, Vec3 motion, SweepHit& hit) {
    const btTransform a(btQuaternion::getIdentity(), toBt(from));
    const btTransform b(btQuaternion::getIdentity(), toBt(from + motion));
    CapsuleSweep s(*this, self, a.getOrigin(), b.getOrigin());
    bt_->convexSweepTest(static_cast<const btConvexShape*>(self.shape.get()), a, b, s);
    if (!s.hasHit()) return false;
    hit.fraction = float(s.m_closestHitFraction);
    hit.normal = normalized(fromBt(s.m_hitNormalWorld));
    hit.point = fromBt(s.m_hitPointWorld);
    hit.slot = s.m_hitCollisionObject->getUserIndex();
    return true;
}

bool PhysicsWorld::staticPenetration(const Entry& self, Vec3 at, Vec3& push) {
    btCollisionObject probe;
    probe.setCollisionShape(self.shape.get());
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
    StaticOverlap s(*this, &probe);
    bt_->contactTest(&probe, s);
    if (s.deepest >= -1e-4f) return false;
    push = fromBt(s.push);
    return true;
}

}  // namespace ph
