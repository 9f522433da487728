// Rays and the controller's capsule sweeps. Every query first brings Bullet up to the
// scene (sync), so it sees transforms as they are at the moment of the query.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"

namespace ph {

namespace {

constexpr float kFirstRayLeg = 4;  // m

// Where a ray (origin o, unit direction d, both in the shape's own axes) enters the
// shape: the distance t >= 0 and the outward normal there. The shapes exactly as their
// colliders say (a box's edges sharp), and much cheaper than Bullet's general cast.
bool enterBox(const btVector3& o, const btVector3& d, const Vec3& half, float& t, btVector3& n) {
    const float h[3] = {half.x, half.y, half.z};
    float tmin = 0, tmax = 1e30f;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        const float oi = float(o[i]), di = float(d[i]);
        if (std::fabs(di) < 1e-12f) {
            if (std::fabs(oi) > h[i]) return false;
            continue;
        }
        const float inv = 1 / di;
        float t1 = (-h[i] - oi) * inv, t2 = (h[i] - oi) * inv;
        float s = -1;  // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // the origin is inside: not a hit
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

bool enterSphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
    const float b = float(o.dot(d));
    const float c = float(o.length2()) - r * r;
    if (c <= 0 || b > 0) return false;  // inside, or moving away
    const float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    n = (o + d * t) / r;
    return true;
}

bool enterCapsule(const btVector3& o, const btVector3& d, const ShapeDims& s, float& t, btVector3& n) {
    // Inside the capsule (its middle too, where neither test below would see it): no hit.
    btVector3 fromAxis = o;
    fromAxis[s.axis] -= std::clamp(float(o[s.axis]), -s.halfLine, s.halfLine);
    if (fromAxis.length2() <= s.radius * s.radius) return false;
    bool hit = false;
    // The side: a cylinder around the axis, between the caps.
    btVector3 o2 = o, d2 = d;
    o2[s.axis] = 0;
    d2[s.axis] = 0;
    const float a = float(d2.length2());
    if (a > 1e-12f) {
        const float b = float(o2.dot(d2)), c = float(o2.length2()) - s.radius * s.radius;
        const float disc = b * b - a * c;
        if (c > 0 && b < 0 && disc >= 0) {
            const float tc = (-b - std::sqrt(disc)) / a;
            const float along = float(o[s.axis] + d[s.axis] * tc);
            if (std::fabs(along) <= s.halfLine) {
                t = tc;
                n = (o2 + d2 * tc) / s.radius;
                hit = true;
            }
        }
    }
    // The caps: spheres at each end of the axis.
    for (float end : {-s.halfLine, s.halfLine}) {
        btVector3 c(0, 0, 0);
        c[s.axis] = end;
        float tc;
        btVector3 nc;
        if (enterSphere(o - c, d, s.radius, tc, nc) && (!hit || tc < t)) {
            t = tc;
            n = nc;
            hit = true;
        }
    }
    return hit;
}

// One leg of a ray: Bullet's broadphase finds the colliders whose bounds it crosses,
// and this tests each exactly, keeping the nearest. Distances run from the ray's origin.
struct RayQuery : btCollisionWorld::RayResultCallback {
    RayQuery(const PhysicsWorld& w, const btVector3& origin, const btVector3& dir, uint32_t mask, bool triggers)
        : w(w), origin(origin), dir(dir), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int slot = co->getUserIndex();
        if (slot < 0) return false;
        const Entry& e = w.entries()[size_t(slot)];
        if (!e.collider || (e.trigger && !triggers)) return false;
        if (!(mask >> e.collider->object().layer() & 1u)) return false;
        // In the shape's own axes: a collider that holds the origin is not hit.
        const btTransform& x = co->getWorldTransform();
        const btVector3 o = x.invXform(origin);
        const btVector3 d = x.getBasis().transpose() * dir;
        float t = 0;
        btVector3 n;
        bool entered = false;
        switch (e.dims.type) {
            case ShapeDims::Box: entered = enterBox(o, d, e.dims.half, t, n); break;
            case ShapeDims::Sphere: entered = enterSphere(o, d, e.dims.radius, t, n); break;
            case ShapeDims::Capsule: entered = enterCapsule(o, d, e.dims, t, n); break;
        }
        if (entered && t < best) {
            best = t;
            bestSlot = slot;
            normal = x.getBasis() * n;
        }
        return false;  // tested here: Bullet's own cast is not needed
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }

    const PhysicsWorld& w;
    btVector3 origin, dir;
    uint32_t mask;
    bool triggers;
    mutable float best = 1e30f;  // m from the origin
    mutable int bestSlot = -1;
    mutable btVector3 normal{0, 0, 0};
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
    // Bullet's broadphase hands over every collider whose bounds the whole ray
    // crosses, nearest or not. Cast in legs of growing length instead (4 m, then 8,
    // 16, ...) and stop once the nearest hit so far lies within the legs cast: what
    // lies beyond is never tested. A collider whose bounds reach back into an earlier
    // leg is tested there, for the whole ray: its hit may lie legs further on (a long
    // wall on the slant), so it stays the best until a nearer one turns up.
    RayQuery q(*this, toBt(origin), toBt(dir), layerMask, triggers);
    float near = 0, leg = kFirstRayLeg;
    while (near < len) {
        const float far = std::min(len, near + leg);
        bt_->rayTest(toBt(origin + dir * near), toBt(origin + dir * far), q);
        near = far;
        leg *= 2;
        if (q.bestSlot >= 0 && q.best <= far) break;
    }
    if (q.bestSlot < 0 || q.best > len) return false;
    const Entry& e = entries_[size_t(q.bestSlot)];
    hit.collider = e.collider;
    hit.object = &e.collider->object();
    hit.distance = q.best;
    hit.point = origin + dir * q.best;
    hit.normal = normalized(fromBt(q.normal));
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
