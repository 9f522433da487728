// Which pairs touch in a step, and the enters and exits they make. Bullet only
// simulates; the pairs come from our own tests, so their rules (and the controller's
// skin) hold exactly and statics never cost anything when nothing moves near them.
#include <algorithm>

#include "platform/physics/first_person_controller.h"
#include "platform/physics/physics_world.h"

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
class ContactCollector : public btCollisionWorld::ContactResultCallback, public btCollisionWorld::ConvexResultCallback {
public:
    ContactCollector(PhysicsWorld& w, int slot, bool bodyPass) : w_(w), slot_(slot), bodyPass_(bodyPass) {
        m_closestDistanceThreshold = FirstPersonController::kSkin;
    }

    bool wants(const btCollisionObject* co) const {
        const int other = co->getUserIndex();
        if (other < 0 || other == slot_) return false;
        const Entry& self = w_.entries_[size_t(slot_)];
        const Entry& e = w_.entries_[size_t(other)];
        if (!e.collider || !e.co) return false;
        if (self.owner && self.owner == e.owner) return false;  // the same body's colliders
        if (!reportable(self, e)) return false;
        const bool otherIsBody = e.body >= 0;
        if (bodyPass_) return !otherIsBody || slot_ < other;
        if (otherIsBody) return false;
        return e.side == Side::Static || slot_ < other;
    }

    // Both tests ask this one.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    // contactTest
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btCollisionObject* self = w_.entries_[size_t(slot_)].co;
        const btCollisionObject* other = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        const int o = other->getUserIndex();
        if (cp.getDistance() <= touchDistance(w_.entries_[size_t(slot_)], w_.entries_[size_t(o)])) add(o);
        return 0;
    }

    // convexSweepTest: every collider the path crosses, not only the first, so the
    // closest-hit fraction stays at 1.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        add(r.m_hitCollisionObject->getUserIndex());
        return 1;
    }

private:
    void add(int other) {
        if (other == last_) return;
        last_ = other;
        const Entry& a = w_.entries_[size_t(slot_)];
        const Entry& b = w_.entries_[size_t(other)];
        TouchPair p;
        p.trigger = a.trigger || b.trigger;
        if (a.serial < b.serial) p = {a.serial, b.serial, slot_, other, p.trigger};
        else p = {b.serial, a.serial, other, slot_, p.trigger};
        w_.touched_.push_back(p);
    }

    PhysicsWorld& w_;
    int slot_;
    bool bodyPass_;
    int last_ = -1;
};

void PhysicsWorld::collect(int slot, bool bodyPass) {
    const Entry& e = entries_[size_t(slot)];
    if (!e.co) return;
    ContactCollector cb(*this, slot, bodyPass);
    bt_->contactTest(e.co, static_cast<btCollisionWorld::ContactResultCallback&>(cb));
}

void PhysicsWorld::sweepTriggerBody(Body& b) {
    const Entry& e = entries_[size_t(b.shapeSlot)];
    const btTransform& to = b.bt->getWorldTransform();
    if ((to.getOrigin() - b.before.getOrigin()).length2() < 1e-8f) return;
    ContactCollector cb(*this, b.shapeSlot, true);
    bt_->convexSweepTest(e.shape.get(), b.before, to, static_cast<btCollisionWorld::ConvexResultCallback&>(cb));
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
