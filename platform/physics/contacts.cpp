// Which pairs touch in a step, and the enters and exits they make. The pairs come from
// our own tests, so their rules (and the controller's skin) hold exactly and statics
// never cost anything when nothing moves near them; beside them, every pair Bullet's
// solver pushed apart in a sub-step counts, since a glancing hit may be over by the
// sub-step's end.
#include <algorithm>

#include "platform/physics/first_person_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/segment_box.h"

namespace ph {

namespace {

bool pushes(Side s) { return s == Side::Dynamic || s == Side::Controller; }

// The pairing rules: a trigger with a body, controller or agent on one side; two solids
// when one side is a simulated body or the controller.
bool reportable(const Entry& a, const Entry& b) {
    if (a.trigger || b.trigger) return a.side != Side::Static || b.side != Side::Static;
    return pushes(a.side) || pushes(b.side);
}

// How close counts as touching: overlap for triggers, the skin for the controller.
float touchDistance(const Entry& a, const Entry& b) {
    if (a.trigger || b.trigger) return 0;
    if (a.side == Side::Controller || b.side == Side::Controller) return FirstPersonController::kSkin;
    return Physics::kContactOffset;
}

}  // namespace

// Finds what one collider touches. Each pair is tested once: a body's shape after each
// sub-step against everything but lower-numbered shapes; the other movers after the
// step against statics and higher-numbered movers.
class ContactCollector : public btCollisionWorld::ConvexResultCallback, public btBroadphaseAabbCallback {
public:
    // `triggersOnly`: a solid body's swept path, which meets the solids it hits in
    // Bullet itself and reports them as resolved pairs.
    ContactCollector(PhysicsWorld& w, int slot, bool bodyPass, bool triggersOnly = false)
        : w_(w), slot_(slot), bodyPass_(bodyPass), triggersOnly_(triggersOnly) {}

    bool wants(const btCollisionObject* co) const {
        const int other = co->getUserIndex();
        if (other < 0 || other == slot_) return false;
        const Entry& self = w_.entries_[size_t(slot_)];
        const Entry& e = w_.entries_[size_t(other)];
        if (!e.collider || !e.co) return false;
        if (self.owner && self.owner == e.owner) return false;  // the same body's colliders
        if (triggersOnly_ && !e.trigger) return false;
        if (!reportable(self, e)) return false;
        const bool otherIsBody = e.body >= 0;
        if (bodyPass_) return !otherIsBody || slot_ < other;
        if (otherIsBody) return false;
        return e.side == Side::Static || slot_ < other;
    }

    // Everything whose bounds come within the skin of the collider's own: the
    // broadphase's bounds are not widened for sleeping statics, so ours is.
    void scan() {
        const btCollisionObject* self = w_.entries_[size_t(slot_)].co;
        btVector3 lo, hi;
        self->getCollisionShape()->getAabb(self->getWorldTransform(), lo, hi);
        const btVector3 reach(FirstPersonController::kSkin, FirstPersonController::kSkin, FirstPersonController::kSkin);
        w_.bt_->getBroadphase()->aabbTest(lo - reach, hi + reach, *this);
    }

    // The broadphase's candidates: the closest distance of each, against its threshold.
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!wants(other)) return true;
        const Entry& a = w_.entries_[size_t(slot_)];
        const Entry& b = w_.entries_[size_t(other->getUserIndex())];
        const float reach = touchDistance(a, b);
        if (int touches = roundOnBox(a, b, reach); touches >= 0) {
            if (touches) add(other->getUserIndex());
            return true;
        }
        btCollisionObjectWrapper wa(nullptr, a.co->getCollisionShape(), a.co, a.co->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper wb(nullptr, other->getCollisionShape(), other, other->getWorldTransform(), -1, -1);
        btDispatcher& d = *w_.bt_->getDispatcher();
        btCollisionAlgorithm* algo = d.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algo) return true;
        Closest closest(&wa, &wb);
        closest.m_closestPointDistanceThreshold = reach;
        algo->processCollision(&wa, &wb, w_.bt_->getDispatchInfo(), &closest);
        algo->~btCollisionAlgorithm();
        d.freeCollisionAlgorithm(algo);
        if (closest.found && closest.distance <= reach) add(other->getUserIndex());
        return true;
    }

    // convexSweepTest: every collider the path crosses, not only the first, so the
    // closest-hit fraction stays at 1.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        add(r.m_hitCollisionObject->getUserIndex());
        return 1;
    }

private:
    // A sphere or capsule against a box, exactly (the box's edges sharp, as its collider
    // says): 1 when they come within `reach`, 0 when not, -1 for any other pair of
    // shapes, which the narrow phase measures. Bullet's general closest-point test
    // costs about a microsecond for the player's capsule on its floor; this, a few
    // dozen nanoseconds.
    static int roundOnBox(const Entry& a, const Entry& b, float reach) {
        const bool aRound = a.dims.type != ShapeDims::Box, bRound = b.dims.type != ShapeDims::Box;
        if (aRound == bRound) return -1;
        const Entry& round = aRound ? a : b;
        const Entry& box = aRound ? b : a;
        const btTransform& at = round.co->getWorldTransform();
        const btTransform& boxAt = box.co->getWorldTransform();
        btVector3 end(0, 0, 0);
        if (round.dims.type == ShapeDims::Capsule) end[round.dims.axis] = round.dims.halfLine;
        const Vec3 p0 = fromBt(boxAt.invXform(at(-end))), p1 = fromBt(boxAt.invXform(at(end)));
        const float within = round.dims.radius + reach;
        return segmentBoxDistanceSquared(p0, p1, box.dims.half) <= within * within ? 1 : 0;
    }

    // Keeps the smallest distance the narrow phase reports for a pair.
    struct Closest : btManifoldResult {
        Closest(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            if (!found || depth < distance) distance = float(depth);
            found = true;
        }
        bool found = false;
        float distance = 0;
    };

    void add(int other) {
        if (other == last_) return;
        last_ = other;
        w_.addTouch(slot_, other);
    }

    PhysicsWorld& w_;
    int slot_;
    bool bodyPass_;
    bool triggersOnly_;
    int last_ = -1;
};

void PhysicsWorld::addTouch(int slotA, int slotB) {
    const Entry& a = entries_[size_t(slotA)];
    const Entry& b = entries_[size_t(slotB)];
    const bool trigger = a.trigger || b.trigger;
    TouchPair p;
    if (a.serial < b.serial) p = {a.serial, b.serial, slotA, slotB, trigger};
    else p = {b.serial, a.serial, slotB, slotA, trigger};
    touched_.push_back(p);
}

void PhysicsWorld::collect(int slot, bool bodyPass) {
    if (!entries_[size_t(slot)].co) return;
    ContactCollector cb(*this, slot, bodyPass);
    cb.scan();
}

void PhysicsWorld::sweepBody(Body& b) {
    const Entry& e = entries_[size_t(b.shapeSlot)];
    const btTransform& to = b.bt->getWorldTransform();
    if ((to.getOrigin() - b.before.getOrigin()).length2() < 1e-8f) return;
    ContactCollector cb(*this, b.shapeSlot, true, !e.trigger);
    bt_->convexSweepTest(e.shape.get(), b.before, to, cb);
}

void PhysicsWorld::collectResolved() {
    btDispatcher& d = *bt_->getDispatcher();
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold& m = *d.getManifoldByIndexInternal(i);
        // A sleeping pair was not solved: its points keep the impulses of an older step.
        if (!m.getBody0()->isActive() && !m.getBody1()->isActive()) continue;
        const int a = m.getBody0()->getUserIndex(), b = m.getBody1()->getUserIndex();
        if (a < 0 || b < 0) continue;
        bool pushed = false;
        for (int k = 0; k < m.getNumContacts() && !pushed; ++k) pushed = m.getContactPoint(k).getAppliedImpulse() > 0;
        if (!pushed) continue;
        const Entry& ea = entries_[size_t(a)];
        const Entry& eb = entries_[size_t(b)];
        if (!ea.collider || !eb.collider || (ea.owner && ea.owner == eb.owner) || !reportable(ea, eb)) continue;
        addTouch(a, b);
    }
}

void PhysicsWorld::report() {
    std::sort(touched_.begin(), touched_.end());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    events_.clear();
    auto live = [&](int slot, uint32_t serial) {
        const Entry& e = entries_[size_t(slot)];
        return e.collider && e.serial == serial;
    };
    auto emit = [&](const TouchPair& p, bool enter) {
        // A side that left by being disabled, deactivated or destroyed sends no exit.
        if (!live(p.slotA, p.serialA) || !live(p.slotB, p.serialB)) return;
        Collider* a = entries_[size_t(p.slotA)].collider;
        Collider* b = entries_[size_t(p.slotB)].collider;
        const ContactKind kind = p.trigger ? (enter ? ContactKind::TriggerEnter : ContactKind::TriggerExit)
                                           : (enter ? ContactKind::ContactEnter : ContactKind::ContactExit);
        events_.push_back({&a->object(), b, kind});
        events_.push_back({&b->object(), a, kind});
    };
    size_t i = 0, j = 0;
    while (i < touched_.size() || j < touching_.size()) {
        if (j == touching_.size() || (i < touched_.size() && touched_[i] < touching_[j])) emit(touched_[i++], true);
        else if (i == touched_.size() || touching_[j] < touched_[i]) emit(touching_[j++], false);
        else ++i, ++j;  // still touching
    }
    touching_.swap(touched_);
    if (!events_.empty()) world_.deliverContacts(events_);
}

}  // namespace ph
