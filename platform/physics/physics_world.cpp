#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"

namespace ph {

// While this is null, classify() skips the test and sorts no collider as an agent's.
bool (*PhysicsWorld::agentTest)(const Object&) = nullptr;

bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isFinite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

namespace {

// Bullet's collision groups. Bullet itself only needs the pairs a simulated body can
// bounce off; triggers and reports go through our own tests (contacts.cpp), so
// statics never pair with statics and triggers never pair in Bullet at all.
enum : int {
    // Bullet pairs two objects only if each one's group is in the other's mask. A static's mask
    // holds kDynamicGroup and a simulated solid's mask holds kStaticGroup, so they meet; a
    // static's mask lacks kMoverGroup, so a kinematic mover and a static do not. The bits start at
    // 6, clear of Bullet's built-in groups.
    kStaticGroup = 1 << 6,
    kMoverGroup = 1 << 7,    // kinematic, agents, the controller
    kDynamicGroup = 1 << 8,  // simulated solids
    kTriggerGroup = 1 << 9,
};

// 0.04 m, Bullet's default margin, rounds a box's edges; a thin box gets a thinner one.
constexpr float kBoxMargin = 0.04f;

// A free slot of `items` (a fresh, default one), reusing a freed one first.
template <class T>
int takeSlot(std::vector<T>& items, std::vector<int>& freed) {
    // Slot numbers stay valid for as long as they are held, but emplace_back may move the whole
    // vector: keep the index across this call, not a reference or pointer to an element.
    int slot;
    if (!freed.empty()) {
        slot = freed.back();
        freed.pop_back();
    } else {
        slot = int(items.size());
        items.emplace_back();
    }
    items[size_t(slot)] = T{};
    return slot;
}

float maxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

PhysicsWorld::PhysicsWorld(World& world, Physics& service) : world_(world), service_(service) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    bt_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    bt_->setGravity(btVector3(0, -Physics::kGravity, 0));
    // Sleeping statics keep their bounds; we refresh a static's when its object moves.
    bt_->setForceUpdateAllAabbs(false);
    moveChannel_ = world.watchMoves();
    entries_.reserve(512);
    movers_.reserve(64);
    touched_.reserve(64);
    touching_.reserve(64);
    events_.reserve(128);
    pending_.reserve(512);
    slotsByObject_.reserve(512);
}

// Entries go before bodies. Freeing an entry whose shape a body uses hands that body its empty
// shape, which needs the Body to exist; dropBody() then finds no shape to give back and queues
// nothing.
PhysicsWorld::~PhysicsWorld() {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].collider) free(int(i));
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].rb) dropBody(int(i));
}

const Entry* PhysicsWorld::entryOf(const Collider& c) const {
    if (c.physicsSlot < 0 || size_t(c.physicsSlot) >= entries_.size()) return nullptr;
    const Entry& e = entries_[size_t(c.physicsSlot)];
    // The pointer comparison turns down a slot number that by now belongs to another collider.
    return e.collider == &c ? &e : nullptr;
}

size_t PhysicsWorld::bodyCount() const {
    size_t n = 0;
    for (const Body& b : bodies_)
        if (b.rb) ++n;
    return n;
}

// Logs once per flag, so a bad value written every frame does not flood the log; push() clears an
// entry's flag at its next finite pose. The result is false whether or not it logged.
bool PhysicsWorld::reportBad(bool& reported, const Object& o, const char* what) {
    if (!reported) {
        world_.log("Physics: " + o.path() + ": " + what + " is not a finite number; it keeps its last good state");
        reported = true;
    }
    return false;
}

// --- what components tell it ------------------------------------------------------

void PhysicsWorld::colliderLive(Collider& c) {
    // Only queued here: the shape is built at the next sync(), from the scale and owner the
    // collider has by then.
    pending_.push_back(Ref<Collider>(&c));
    structureDirty_ = true;
    if (auto* fpc = dynamic_cast<FirstPersonController*>(&c)) {
        // Keeps the list in creation order, which is also the order in which input() turns the
        // players and motion() walks them.
        auto at = std::upper_bound(controllers_.begin(), controllers_.end(), fpc,
                                   [](auto* a, auto* b) { return a->creationOrder() < b->creationOrder(); });
        controllers_.insert(at, fpc);
    }
}

void PhysicsWorld::colliderGone(Collider& c) {
    // Freed at once, not queued, because the entry holds a plain pointer to the collider.
    if (c.physicsSlot >= 0) free(c.physicsSlot);
    if (auto* fpc = dynamic_cast<FirstPersonController*>(&c)) std::erase(controllers_, fpc);
}

void PhysicsWorld::bodyLive(RigidBody& rb) {
    auto at = std::upper_bound(rigidBodies_.begin(), rigidBodies_.end(), &rb,
                               [](auto* a, auto* b) { return a->creationOrder() < b->creationOrder(); });
    rigidBodies_.insert(at, &rb);
    ownerChanged(rb.object());
}

void PhysicsWorld::bodyGone(RigidBody& rb) {
    std::erase(rigidBodies_, &rb);
    // Now, not at the next sync: the component may be gone by then.
    if (int b = bodyFor(rb); b >= 0) dropBody(b);
    ownerChanged(rb.object());
}

void PhysicsWorld::ownerChanged(Object& o) {
    resort_.push_back(o.ref());
    structureDirty_ = true;
}

// --- sorting colliders -----------------------------------------------------------

bool PhysicsWorld::wantsBody(const RigidBody& rb) const {
    return rb.isActiveAndEnabled() && !rb.isKinematic && !rb.object().getComponent<FirstPersonController>();
}

// The nearest owner on the way up to the root wins, and on one object a controller comes before a
// RigidBody and a RigidBody before an agent. A kinematic or disabled RigidBody still claims the
// colliders below it, as Kinematic, so they are not static.
PhysicsWorld::Owner PhysicsWorld::classify(Collider& c) const {
    if (dynamic_cast<FirstPersonController*>(&c)) return {Side::Controller, &c.object(), nullptr};
    for (Object* o = &c.object(); o; o = o->parent()) {
        // Everything below the player goes with it; its RigidBody is the controller's.
        if (o->getComponent<FirstPersonController>()) return {Side::Kinematic, o, nullptr};
        if (RigidBody* rb = o->getComponent<RigidBody>())
            return {wantsBody(*rb) ? Side::Dynamic : Side::Kinematic, o, rb};
        if (agentTest && agentTest(*o)) return {Side::Agent, o, nullptr};
    }
    return {};
}

// Fills scale, offset, dims and shape. On false the first two are already overwritten, so the
// callers give the entry up. The tests are written as !(x > 0) because that also turns down NaN,
// which x <= 0 would let through.
bool PhysicsWorld::makeShape(Entry& e, Vec3 scale) {
    Collider& c = *e.collider;
    const Object& o = c.object();
    const Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    auto bad = [&](const std::string& what) {
        world_.log("Physics: " + o.path() + ": " + c.className() + " " + what + "; it takes no part");
        return false;
    };
    e.scale = scale;
    // The offset uses the signed scale and the size the absolute one. With center.x 0.5 and
    // scale.x -2 the shape sits at -1 and is twice as wide, so a mirrored object keeps a positive
    // size.
    e.offset = c.center * scale;
    if (auto* fpc = dynamic_cast<FirstPersonController*>(&c)) {
        // Upright and centred on the pivot, whatever the object's scale.
        if (!(fpc->radius > 0) || !(fpc->height >= 2 * fpc->radius)) return bad("radius must be > 0 and height >= 2 x radius");
        e.offset = {};
        // Bullet's capsule height is the straight part between the cap centres. A player 1.8 m
        // tall with radius 0.3 gives 1.2 there, and dims keeps half of it, 0.9 - 0.3 = 0.6.
        e.dims = {ShapeDims::Capsule, {}, fpc->radius, fpc->height / 2 - fpc->radius, 1};
        e.shape = std::make_unique<btCapsuleShape>(fpc->radius, fpc->height - 2 * fpc->radius);
        return true;
    }
    if (auto* sc = dynamic_cast<SphereCollider*>(&c)) {
        // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 1)
        // gives 1.
        const float r = sc->radius * maxAbs(s);
        if (!(r > 0) || !std::isfinite(r)) return bad("radius must be > 0");
        e.dims = {ShapeDims::Sphere, {}, r, 0, 1};
        e.shape = std::make_unique<btSphereShape>(r);
        return true;
    }
    if (auto* cc = dynamic_cast<CapsuleCollider*>(&c)) {
        const int axis = int(cc->axis);
        const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
        // The radius follows the larger of the two cross axes, the height its own axis. An upright
        // capsule of radius 0.5 and height 2 at scale (1, 1, 3) gets r = 1.5 and h = 2, which is
        // less than 2r, so it is refused. When h equals 2r the straight part is 0 and the shape is
        // a sphere.
        const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        const float r = cc->radius * across;
        const float h = cc->height * along;
        if (!(r > 0) || !std::isfinite(r)) return bad("radius must be > 0");
        if (!(h >= 2 * r)) return bad("height must be at least 2 x radius");
        e.dims = {ShapeDims::Capsule, {}, r, h / 2 - r, axis};
        if (axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, h - 2 * r);
        else if (axis == 2) e.shape = std::make_unique<btCapsuleShapeZ>(r, h - 2 * r);
        else e.shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
        return true;
    }
    // A BoxCollider, or a plain Collider: a 1 m cube.
    Vec3 size{1, 1, 1};
    if (auto* bc = dynamic_cast<BoxCollider*>(&c)) size = bc->size;
    const Vec3 half = size * s * 0.5f;
    if (!(half.x > 0 && half.y > 0 && half.z > 0) || !isFinite(half)) return bad("size must be > 0 on every axis");
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // At most half the smallest half-extent: a panel 0.04 m thick has 0.02 there and gets a margin
    // of 0.01, while a box at least 0.16 m thick on every axis keeps the full 0.04.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    e.dims = {ShapeDims::Box, half, 0, 0, 1};
    e.shape = std::move(box);
    return true;
}

void PhysicsWorld::build(Collider& c) {
    const int slot = takeSlot(entries_, freeSlots_);
    Entry& e = entries_[size_t(slot)];
    e.collider = &c;
    e.controller = dynamic_cast<FirstPersonController*>(&c);
    e.trigger = c.isTrigger && !e.controller;
    if (!makeShape(e, c.object().lossyScale())) {
        e = Entry{};
        freeSlots_.push_back(slot);
        return;
    }
    e.serial = nextSerial_++;
    c.physicsSlot = slot;
    ++liveEntries_;
    slotsByObjectDirty_ = true;
    place(e, slot, classify(c));
}

// Expects a finished shape and an entry that is not in Bullet at the moment: call unplace() first
// when sorting again. It makes a standalone body even for Side::Dynamic; assignBodyShapes()
// decides later which entry lends its shape.
void PhysicsWorld::place(Entry& e, int slot, const Owner& owner) {
    e.side = owner.side;
    e.owner = owner.object;
    // Standalone: a mass-0 body, static or kinematic. A dynamic body's own shape is
    // handed over to its Body by assignBodyShapes.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
    e.own = std::make_unique<btRigidBody>(info);
    btRigidBody& r = *e.own;
    r.setUserIndex(slot);
    int flags = r.getCollisionFlags();
    if (e.side != Side::Static) {
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A navigation agent follows its mesh only: what it walks into is not pushed aside.
    // Rays, the player's sweeps and the contact scan still meet it.
    if (e.side == Side::Agent) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);
    const Object& o = e.collider->object();
    const Vec3 pos = o.position();
    const Quat rot = o.rotation();
    if (isFinite(pos) && isFinite(rot)) {
        r.setWorldTransform(btTransform(toBt(rot), toBt(pos + rot * e.offset)));
    } else {
        reportBad(e.badReported, o, "position or rotation");
    }
    // Bullet works out a kinematic object's velocity from the gap between these two transforms.
    // Left at the identity, a newly placed mover would seem to have shot here from the world's
    // origin.
    r.setInterpolationWorldTransform(r.getWorldTransform());
    int group = kStaticGroup, mask = kDynamicGroup;
    if (e.trigger) group = kTriggerGroup, mask = 0;
    else if (e.side == Side::Dynamic) group = kMoverGroup, mask = 0;  // a follower: reports only
    else if (e.side != Side::Static) group = kMoverGroup;
    bt_->addRigidBody(&r, group, mask);
    if (e.side != Side::Static) {
        // With forced bounds updates off, Bullet refreshes only objects that are awake, so a mover
        // must not fall asleep. The slot also joins movers_, which step() scans for touches.
        r.setActivationState(DISABLE_DEACTIVATION);
        movers_.push_back(slot);
    }
    e.co = &r;
}

// Takes the entry out of Bullet but keeps its shape, so place() can follow directly. An entry that
// lent its shape gives its body the empty one, and Bullet no longer points at a shape that may be
// about to go.
void PhysicsWorld::unplace(Entry& e) {
    if (e.body >= 0) {
        Body& b = bodies_[size_t(e.body)];
        e.body = -1;
        e.co = nullptr;
        setBodyShape(b, -1);
        return;
    }
    if (e.own) {
        bt_->removeRigidBody(e.own.get());
        e.own.reset();
        // Reads the side the entry was placed with and the collider's slot, so both must still
        // hold their old values: change them only after unplace().
        if (e.side != Side::Static) std::erase(movers_, e.collider->physicsSlot);
    }
    e.co = nullptr;
}

void PhysicsWorld::free(int slot) {
    Entry& e = entries_[size_t(slot)];
    unplace(e);
    e.collider->physicsSlot = -1;
    e = Entry{};
    freeSlots_.push_back(slot);
    --liveEntries_;
    slotsByObjectDirty_ = true;
}

void PhysicsWorld::reclassify(Object& root) {
    auto sortAgain = [&](Object& o) {
        for (int i = 0; i < o.componentCount(); ++i) {
            auto* c = dynamic_cast<Collider*>(o.component(i));
            if (!c || c->physicsSlot < 0) continue;
            Entry& e = entries_[size_t(c->physicsSlot)];
            const Owner owner = classify(*c);
            // An entry without a Bullet object is placed again even if its owner is the same; that
            // is how a shape left over from a dropped body gets back into the world.
            if (e.co && owner.side == e.side && owner.object == e.owner) continue;
            const int slot = c->physicsSlot;
            unplace(e);
            place(entries_[size_t(slot)], slot, owner);
        }
    };
    detail::visitTree(root, sortAgain);
}

void PhysicsWorld::assignBodyShapes() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Body& b = bodies_[i];
        if (!b.rb) continue;
        // The first collider on the body's own object, in component order.
        int want = -1;
        const Object& o = b.rb->object();
        for (int k = 0; k < o.componentCount() && want < 0; ++k) {
            auto* c = dynamic_cast<Collider*>(o.component(k));
            if (!c || c->physicsSlot < 0 || c->destroyed()) continue;
            const Entry& e = entries_[size_t(c->physicsSlot)];
            // Only a collider on the body's own object can become its shape. Those on children
            // stay followers, kinematic objects that report touches and push nothing.
            if (e.side == Side::Dynamic && e.owner == &o) want = c->physicsSlot;
        }
        // Leaving an unchanged shape alone matters: setBodyShape() takes the body out of the
        // world, adds it again and wakes it.
        if (want == b.shapeSlot) continue;
        if (b.shapeSlot >= 0) {
            // The old shape goes on as a follower.
            const int old = b.shapeSlot;
            Entry& e = entries_[size_t(old)];
            unplace(e);
            place(e, old, {Side::Dynamic, e.owner, b.rb});
        }
        if (want >= 0) {
            Entry& e = entries_[size_t(want)];
            unplace(e);
            e.body = int(i);
            e.co = b.bt.get();
            setBodyShape(b, want);
        }
    }
}

// --- bodies --------------------------------------------------------------------

int PhysicsWorld::bodyFor(const RigidBody& rb) const {
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].rb == &rb) return int(i);
    return -1;
}

void PhysicsWorld::makeBody(RigidBody& rb) {
    const int index = takeSlot(bodies_, freeBodies_);
    Body& b = bodies_[size_t(index)];
    b.rb = &rb;
    b.empty = std::make_unique<btEmptyShape>();
    // Mass and inertia here are placeholders that make the body dynamic; setBodyShape() below sets
    // the real ones before it enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.empty.get(), btVector3(1, 1, 1));
    b.bt = std::make_unique<btRigidBody>(info);
    b.bt->setUserIndex(-1);
    b.bt->setUserIndex2(index);
    // Without this flag addRigidBody() would overwrite the body's gravity with the world's, and a
    // body with useGravity off would fall after each change of shape.
    b.bt->setFlags(b.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.bt->setSleepingThresholds(0.05f, 0.05f);
    b.mass = rb.mass;
    setBodyShape(b, -1);
}

void PhysicsWorld::dropBody(int index) {
    Body& b = bodies_[size_t(index)];
    // The lent shape outlives the body. Its entry is cut loose and its object queued, so the next
    // sort places the collider under whatever owns it then.
    if (b.shapeSlot >= 0) {
        Entry& e = entries_[size_t(b.shapeSlot)];
        e.body = -1;
        e.co = nullptr;  // placed again, standalone, at the next sort
        if (e.collider) ownerChanged(e.collider->object());
    }
    bt_->removeRigidBody(b.bt.get());
    b = Body{};
    freeBodies_.push_back(index);
}

// Slot -1 means no collider: the body gets the empty shape and counts as a trigger, so it still
// falls and takes forces but meets nothing. The order matters: the shape first, since the inertia
// comes from it, then the pose, which needs the new offset, and the world last, since the filter
// group is given on adding.
void PhysicsWorld::setBodyShape(Body& b, int slot) {
    btRigidBody& r = *b.bt;
    if (r.isInWorld()) bt_->removeRigidBody(&r);
    b.shapeSlot = slot;
    bool trigger = true;
    if (slot >= 0) {
        Entry& e = entries_[size_t(slot)];
        r.setCollisionShape(e.shape.get());
        r.setUserIndex(slot);
        trigger = e.trigger;
    } else {
        r.setCollisionShape(b.empty.get());
        r.setUserIndex(-1);
    }
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);
    applyBodySettings(b, true);
    poseBody(b);
    if (trigger) bt_->addRigidBody(&r, kTriggerGroup, 0);
    else bt_->addRigidBody(&r, kDynamicGroup, kStaticGroup | kMoverGroup | kDynamicGroup);
    r.activate(true);
}

void PhysicsWorld::applyBodySettings(Body& b, bool rebuildMass) {
    RigidBody& rb = *b.rb;
    btRigidBody& r = *b.bt;
    // A bad mass is logged once and the last one stays in use: after 5, a write of -1 leaves the
    // body at 5 and rebuilds nothing.
    float mass = rb.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!b.badReported)
            world_.log("Physics: " + rb.object().path() + ": RigidBody mass " + std::to_string(mass) +
                       " must be > 0; it keeps " + std::to_string(b.mass));
        b.badReported = true;
        mass = b.mass > 0 ? b.mass : 1;
    } else {
        b.badReported = false;
    }
    if (rebuildMass || mass != b.mass) {
        btVector3 inertia(0, 0, 0);
        if (b.shapeSlot >= 0) entries_[size_t(b.shapeSlot)].shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);  // a 0.1 m ball's
        r.setMassProps(mass, inertia);
        r.updateInertiaTensor();
        b.mass = mass;
    }
    b.gravity = rb.useGravity;
    r.setGravity(b.gravity ? btVector3(0, -Physics::kGravity, 0) : btVector3(0, 0, 0));
    b.freeze = rb.freezeRotation;
    r.setAngularFactor(b.freeze ? 0.0f : 1.0f);
    // The zero factor only blocks new turning; spin the body already has must be cleared as well.
    if (b.freeze) r.setAngularVelocity(btVector3(0, 0, 0));
    b.drag = rb.drag;
    b.continuous = rb.continuous;
    // Takes the thinnest half-extent or the radius. A box 0.2 m thick has 0.1 here, so sweeping
    // starts when a sub-step moves it more than 0.05 m, with a sphere of radius 0.09.
    float thickness = 0;
    if (b.shapeSlot >= 0) {
        const ShapeDims& d = entries_[size_t(b.shapeSlot)].dims;
        thickness = d.type == ShapeDims::Box ? std::min({d.half.x, d.half.y, d.half.z}) : d.radius;
    }
    if (b.continuous && thickness > 0) {
        // Bullet sweeps a sphere inside the shape whenever a step moves it further than
        // half its thickness.
        r.setCcdMotionThreshold(0.5f * thickness);
        r.setCcdSweptSphereRadius(0.9f * thickness);
    } else {
        r.setCcdMotionThreshold(0);
        r.setCcdSweptSphereRadius(0);
    }
}

void PhysicsWorld::poseBody(Body& b) {
    const Object& o = b.rb->object();
    const Vec3 pos = o.position();
    const Quat rot = o.rotation();
    if (!isFinite(pos) || !isFinite(rot)) {
        reportBad(b.badReported, o, "position or rotation");
        return;
    }
    // Bullet's origin is the collider's centre, not the object's pivot. With offset (0, 1, 0) an
    // unrotated object at height 2 has its body at height 3, and writeBack() takes the same offset
    // off again.
    const Vec3 offset = b.shapeSlot >= 0 ? entries_[size_t(b.shapeSlot)].offset : Vec3{};
    const btTransform t(toBt(rot), toBt(pos + rot * offset));
    b.bt->setWorldTransform(t);
    b.bt->setInterpolationWorldTransform(t);
    if (b.bt->isInWorld()) bt_->updateSingleAabb(b.bt.get());
}

// A RigidBody's settings are plain fields that change without notice, so they are compared with
// the Body's copies on every sync().
void PhysicsWorld::pollBodies() {
    for (RigidBody* rb : rigidBodies_) {
        const int b = bodyFor(*rb);
        // The body exists but is no longer wanted, or the reverse, as when isKinematic is
        // switched. This only queues the change; sortStructure() drops or makes the body.
        if ((b >= 0) != wantsBody(*rb)) {
            ownerChanged(rb->object());
            continue;
        }
        if (b < 0) continue;
        Body& body = bodies_[size_t(b)];
        if (rb->mass != body.mass || rb->useGravity != body.gravity || rb->freezeRotation != body.freeze ||
            rb->drag != body.drag || rb->continuous != body.continuous)
            applyBodySettings(body, false);
    }
}

Vec3 PhysicsWorld::bodyVelocity(const RigidBody& rb) {
    sync();
    const int b = bodyFor(rb);
    if (b >= 0) return fromBt(bodies_[size_t(b)].bt->getLinearVelocity());
    // The controller's own body moves as the player does.
    if (auto* fpc = rb.object().getComponent<FirstPersonController>(); fpc && !rb.isKinematic) return fpc->velocity();
    return {};
}

// The simulated body behind `rb`, for a write of `value`; null when there is none or
// the value is not finite (logged: Bullet never sees it).
Body* PhysicsWorld::bodyToWrite(RigidBody& rb, Vec3 value, const char* what) {
    if (!isFinite(value)) {
        world_.log("Physics: " + rb.object().path() + ": RigidBody " + what +
                   " is not a finite number; the body keeps its last good state");
        return nullptr;
    }
    sync();
    const int b = bodyFor(rb);
    // Points into bodies_, which may grow at a later sync(): use it before then and do not keep
    // it.
    return b < 0 ? nullptr : &bodies_[size_t(b)];
}

void PhysicsWorld::setBodyVelocity(RigidBody& rb, Vec3 v) {
    Body* b = bodyToWrite(rb, v, "velocity");
    if (!b) return;
    b->bt->setLinearVelocity(toBt(v));
    // A sleeping body would not move by its new velocity until something woke it.
    b->bt->activate(true);
}

void PhysicsWorld::addBodyForce(RigidBody& rb, Vec3 f, ForceMode mode) {
    Body* found = bodyToWrite(rb, f, "force");
    if (!found) return;
    Body& b = *found;
    btRigidBody& r = *b.bt;
    // The first two modes add up in b.force, which acts through all sub-steps of the next step;
    // the other two change the velocity now. On 2 kg, an Acceleration of 3 is stored as a force of
    // 6, an Impulse of 4 adds 2 m/s and a VelocityChange of 4 adds 4 m/s.
    switch (mode) {
        case ForceMode::Force: b.force += f; break;
        case ForceMode::Acceleration: b.force += f * b.mass; break;
        case ForceMode::Impulse: r.setLinearVelocity(r.getLinearVelocity() + toBt(f) * r.getInvMass() * r.getLinearFactor()); break;
        case ForceMode::VelocityChange: r.setLinearVelocity(r.getLinearVelocity() + toBt(f)); break;
    }
    r.activate(true);
}

// --- transforms ---------------------------------------------------------------------

void PhysicsWorld::sync() {
    // Has to come first: it may set structureDirty_, which the loop below reads.
    pollBodies();
    // A move can show a collider now under another body (a reparent): sort it again
    // and push once more, so the query that asked sees it in its new place.
    for (int round = 0; round < 2; ++round) {
        if (structureDirty_) sortStructure();
        pushMoves();
        if (!structureDirty_) break;
    }
}

void PhysicsWorld::sortStructure() {
    // Cleared before the work, so that anything queued meanwhile, as by dropBody(), sets it again
    // and is not lost.
    structureDirty_ = false;
    // Bodies first, so the colliders sorted next find theirs.
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].rb && !wantsBody(*bodies_[i].rb)) dropBody(int(i));
    for (RigidBody* rb : rigidBodies_)
        if (wantsBody(*rb) && bodyFor(*rb) < 0) makeBody(*rb);
    for (size_t i = 0; i < resort_.size(); ++i)
        if (Object* o = resort_[i].get()) reclassify(*o);
    resort_.clear();
    for (size_t i = 0; i < pending_.size(); ++i) {
        Collider* c = pending_[i].get();
        // The slot test makes a collider queued twice build once; one disabled since it was queued
        // is passed over.
        if (c && c->isActiveAndEnabled() && c->physicsSlot < 0) build(*c);
    }
    pending_.clear();
    assignBodyShapes();
}

void PhysicsWorld::indexSlotsByObject() {
    slotsByObjectDirty_ = false;
    slotsByObject_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (const Collider* c = entries_[i].collider) slotsByObject_.push_back({&c->object(), int(i)});
    std::sort(slotsByObject_.begin(), slotsByObject_.end());
}

void PhysicsWorld::pushMoves() {
    // A moved subtree (the player with its camera and hand models, a figure and its
    // parts) holds few colliders: they are looked up by object rather than by testing
    // every component's class.
    if (slotsByObjectDirty_) indexSlotsByObject();
    auto pushColliders = [&](Object& o) {
        auto at = std::lower_bound(slotsByObject_.begin(), slotsByObject_.end(), std::pair<const Object*, int>{&o, -1});
        for (; at != slotsByObject_.end() && at->first == &o; ++at) {
            // A push can free a collider (a new scale it cannot take); freed slots are
            // taken again only when the structure is sorted, never inside a drain.
            const Entry& e = entries_[size_t(at->second)];
            if (e.collider && &e.collider->object() == &o) push(at->second);
        }
    };
    // Colliders take part only on active objects: an inactive subtree (the hand models
    // the player is not holding) holds none.
    auto visitActive = [&](auto& self, Object& o) -> void {
        if (o.destroyed() || !o.activeInHierarchy()) return;
        pushColliders(o);
        for (int i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    world_.drainMoved(moveChannel_, [&](Object& moved) {
        visitActive(visitActive, moved);
        if (writingBack_) return;
        // A body's object placed by code: the body goes there, keeping its velocity.
        for (Body& b : bodies_)
            if (b.rb && &b.rb->object() == &moved && b.shapeSlot < 0) poseBody(b);
    });
}

void PhysicsWorld::push(int slot) {
    Entry& e = entries_[size_t(slot)];
    if (!e.co) return;  // waits for the next sort
    // Sorted afresh on each push, because a change of parent reaches this code only as a move. The
    // entry keeps its old place until the queued sort.
    const Owner owner = classify(*e.collider);
    if (owner.side != e.side || owner.object != e.owner) {
        // Moved under (or out from under) a body, controller or agent.
        ownerChanged(e.collider->object());
        return;
    }
    const Object& o = e.collider->object();
    const Vec3 pos = o.position();
    const Quat rot = o.rotation();
    if (!isFinite(pos) || !isFinite(rot)) {
        reportBad(e.badReported, o, "position or rotation");
        return;
    }
    e.badReported = false;
    if (e.body >= 0) {
        // The pose has just come from Bullet; sending it back would wake the body every frame, and
        // it could not come to rest.
        if (writingBack_) return;
        Body& b = bodies_[size_t(e.body)];
        poseBody(b);
        b.bt->activate(true);
        return;
    }
    const Vec3 scale = o.lossyScale();
    // A controller is left out because its capsule ignores the object's scale.
    if (!(scale == e.scale) && !e.controller) {
        // A new scale needs a new shape: sort it again.
        unplace(e);
        if (!makeShape(e, scale)) {
            free(slot);
            return;
        }
        place(entries_[size_t(slot)], slot, owner);
        return;
    }
    btRigidBody& r = *e.own;
    const btTransform t(toBt(rot), toBt(pos + rot * e.offset));
    // A mark without a change (set to where it was) must not touch the broadphase: an
    // update takes the proxy out of its settled tree.
    if (t == r.getWorldTransform()) return;
    r.setWorldTransform(t);
    // Sleeping statics are not refreshed by Bullet; queries before the next step need
    // the others' bounds too.
    bt_->updateSingleAabb(&r);
}

void PhysicsWorld::writeBack() {
    writingBack_ = true;
    for (Body& b : bodies_) {
        // A sleeping body has not moved, so its object is not written and does not count as moved.
        if (!b.rb || !b.bt->isActive()) continue;
        const btTransform& t = b.bt->getWorldTransform();
        Object& o = b.rb->object();
        // With rotation frozen the object's own rotation stands, and the offset is turned by it
        // rather than by Bullet's copy.
        const Quat rot = b.freeze ? o.rotation() : fromBt(t.getRotation());
        const Vec3 offset = b.shapeSlot >= 0 ? entries_[size_t(b.shapeSlot)].offset : Vec3{};
        if (!b.freeze) o.setRotation(rot);
        o.setPosition(fromBt(t.getOrigin()) - rot * offset);
    }
    // Followers and children of the bodies go with them; the bodies' own writes do
    // not come back as moves.
    pushMoves();
    writingBack_ = false;
}

// --- the frame ------------------------------------------------------------------------

void PhysicsWorld::input() {
    // The stick, the look pad and the mouse, fed at the Input point before this.
    const Input* in = world_.service<Input>();
    // The same look goes to each controller; without an Input service it is zero.
    const Vec2 look = in ? in->look() : Vec2{};
    for (size_t i = 0; i < controllers_.size(); ++i) turn(*controllers_[i], look);
}

void PhysicsWorld::motion(float dt) {
    // Also true for NaN, so no walking starts on a bad delta.
    if (!(dt > 0)) return;
    sync();
    for (size_t i = 0; i < controllers_.size(); ++i) walk(*controllers_[i], dt);
}

void PhysicsWorld::step(float dt) {
    lastSubSteps_ = 0;
    if (!(dt > 0)) return;
    sync();
    const int n = physicsSubSteps(dt);
    const float h = dt / float(n);
    touched_.clear();
    for (int i = 0; i < n; ++i) {
        for (Body& b : bodies_) {
            if (!b.rb) continue;
            btRigidBody& r = *b.bt;
            if (!(b.force == Vec3{})) {
                r.applyCentralForce(toBt(b.force));
                r.activate(true);
            }
            if (b.drag > 0) r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + b.drag * h)));
            b.before = r.getWorldTransform();
        }
        bt_->stepSimulation(h, 0);
        collectResolved();
        for (size_t k = 0; k < bodies_.size(); ++k) {
            Body& b = bodies_[k];
            if (!b.rb || b.shapeSlot < 0) continue;
            if (b.continuous) sweepBody(b);
            collect(b.shapeSlot, true);
        }
    }
    for (Body& b : bodies_) b.force = {};
    writeBack();
    for (size_t i = 0; i < movers_.size(); ++i) collect(movers_[i], false);
    lastSubSteps_ = n;
    report();
}

int physicsSubSteps(double dt) {
    if (!(dt > 0)) return 0;
    // As a float, 1/60 times 60 comes out slightly above 1, which would round up to 2; taking off
    // 1e-6 keeps it at 1. A tiny delta such as 1e-9 then falls below 0 and rounds to 0, so the
    // lower bound of 1 keeps step() from dividing by zero.
    return std::max(1, int(std::ceil(60.0 * dt - 1e-6)));
}

}  // namespace ph
