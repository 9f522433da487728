#pragma once
// Inside the physics service: the Bullet world and what ties it to the scene. Only the
// files of platform/physics include this header; nothing of Bullet leaves the folder.
//
// Every collider taking part has an Entry (its slot is Collider::physicsSlot). An entry
// is either a standalone Bullet object placed from its scene object's transform (a
// static, a kinematic body's collider, an agent's, the controller's capsule, a
// follower of a dynamic body) or the shape of a Body, a simulated RigidBody whose
// pose Bullet writes back to the scene after each step.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/collider.h"
#include "platform/core/contact.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace ph {

class FirstPersonController;
class RigidBody;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
bool isFinite(Vec3 v);
bool isFinite(Quat q);

// Who moves a collider, which decides how it is kept in Bullet and what it pairs with.
enum class Side : uint8_t {
    Static,      // nothing: sleeps, never pairs with another static
    Kinematic,   // a kinematic RigidBody, or anything below the controller but its capsule
    Agent,       // a navigation agent
    Dynamic,     // a simulated RigidBody (its shape, or a follower)
    Controller,  // the first-person controller's own capsule
};

// The shape as plain numbers, for the queries' own tests (a ray's origin inside).
struct ShapeDims {
    enum Type : uint8_t { Box, Sphere, Capsule } type = Box;
    Vec3 half;          // Box: m, half extents with the margin
    float radius = 0;   // Sphere, Capsule: m
    float halfLine = 0; // Capsule: m, half the length of its axis segment
    int axis = 1;       // Capsule: 0 x, 1 y, 2 z
};

struct Entry {
    Collider* collider = nullptr;  // null: a free slot
    FirstPersonController* controller = nullptr;  // set for the controller's capsule
    uint32_t serial = 0;           // new each time the collider starts taking part
    Side side = Side::Static;
    bool trigger = false;
    Object* owner = nullptr;       // the object of its RigidBody, controller or agent
    int body = -1;                 // the Body whose shape it is; -1 when standalone
    std::unique_ptr<btConvexShape> shape;
    ShapeDims dims;
    std::unique_ptr<btRigidBody> own;  // the standalone object; null for a body's shape
    btCollisionObject* co = nullptr;   // own, or the Body's
    Vec3 offset;                   // m: the shape's centre from the pivot, in object axes, scaled
    Vec3 scale{1, 1, 1};           // the lossy scale the shape was built for
    bool badReported = false;      // a non-finite transform was logged; cleared when good
};

struct Body {
    RigidBody* rb = nullptr;  // null: a free slot
    std::unique_ptr<btRigidBody> bt;
    std::unique_ptr<btEmptyShape> empty;  // the shape until a collider gives one
    int shapeSlot = -1;
    // What was last given to Bullet, to notice writes to the component's fields.
    float mass = 1, drag = 0;
    bool gravity = true, freeze = false, continuous = false;
    Vec3 force;          // N, spread over the next step (Force and Acceleration modes)
    btTransform before = btTransform::getIdentity();  // the pose before the running sub-step (swept paths)
    bool badReported = false;
};

// A touching pair of a step, by serials so a collider that left and came back is new.
struct TouchPair {
    uint32_t serialA = 0, serialB = 0;  // serialA < serialB
    int slotA = -1, slotB = -1;
    bool trigger = false;
    friend bool operator<(const TouchPair& a, const TouchPair& b) {
        return a.serialA != b.serialA ? a.serialA < b.serialA : a.serialB < b.serialB;
    }
    friend bool operator==(const TouchPair& a, const TouchPair& b) {
        return a.serialA == b.serialA && a.serialB == b.serialB;
    }
};

// One hit of a shape swept through the world.
struct SweepHit {
    float fraction = 1;  // 0..1 of the motion
    Vec3 normal;         // unit, world: the surface's normal, against the motion
    Vec3 point;          // m, world
    int slot = -1;
};

class PhysicsWorld {
public:
    PhysicsWorld(World& world, Physics& service);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- what components tell it ---------------------------------------------------
    void colliderLive(Collider& c);
    void colliderGone(Collider& c);
    void bodyLive(RigidBody& rb);
    void bodyGone(RigidBody& rb);
    void ownerChanged(Object& o);

    // --- bodies ------------------------------------------------------------------
    Vec3 bodyVelocity(const RigidBody& rb);
    void setBodyVelocity(RigidBody& rb, Vec3 v);
    void addBodyForce(RigidBody& rb, Vec3 worldForce, ForceMode mode);

    // --- queries -------------------------------------------------------------------
    // Brings Bullet up to the scene: new and changed colliders and bodies, then moves.
    void sync();
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool triggers, RayHit& hit);
    // The first solid the controller's capsule meets moving by `motion` from `from`
    // (pivot position; the capsule stands upright). Ignores triggers, the
    // controller's own colliders and surfaces it moves away from.
    bool sweepCapsule(const Entry& self, Vec3 from, Vec3 motion, SweepHit& hit);
    // The deepest overlap of the capsule at `at` with a static solid: a push that
    // gets it out (m), or false when it overlaps none.
    bool staticPenetration(const Entry& self, Vec3 at, Vec3& push);

    // --- the frame -------------------------------------------------------------------
    // Applies the look input the controller has gathered: its body's yaw and camera's
    // pitch, as the input step does (scripts turn it at once with it).
    // `extra` (degrees) is this frame's turn from the input service, given once a frame.
    void turn(FirstPersonController& fpc, Vec2 extra = {});
    void input();           // look turns the controllers' views
    void motion(float dt);  // the controllers walk and fall
    void step(float dt);    // bodies, then the step's enters and exits

    // --- read-outs -----------------------------------------------------------------
    int lastSubSteps() const { return lastSubSteps_; }
    size_t colliderCount() const { return liveEntries_; }
    size_t bodyCount() const;
    const std::vector<FirstPersonController*>& controllers() const { return controllers_; }
    const Entry* entryOf(const Collider& c) const;
    const std::vector<Entry>& entries() const { return entries_; }
    btDiscreteDynamicsWorld& bullet() { return *bt_; }
    World& scene() { return world_; }

    static bool (*agentTest)(const Object&);

private:
    friend class ContactCollector;

    // Sorting colliders
    struct Owner {
        Side side = Side::Static;
        Object* object = nullptr;
        RigidBody* rb = nullptr;
    };
    Owner classify(Collider& c) const;
    void sortStructure();
    void build(Collider& c);
    void place(Entry& e, int slot, const Owner& owner);  // Bullet object for a fresh or re-sorted entry
    void unplace(Entry& e);                              // out of Bullet; the entry stays
    void free(int slot);
    void reclassify(Object& root);
    void assignBodyShapes();
    bool makeShape(Entry& e, Vec3 scale);

    // Bodies
    int bodyFor(const RigidBody& rb) const;
    Body* bodyToWrite(RigidBody& rb, Vec3 value, const char* what);
    bool wantsBody(const RigidBody& rb) const;
    void makeBody(RigidBody& rb);
    void dropBody(int index);
    void pollBodies();
    void applyBodySettings(Body& b, bool rebuildMass);
    void setBodyShape(Body& b, int slot);
    void poseBody(Body& b);

    // Transforms
    void pushMoves();
    void indexSlotsByObject();
    void push(int slot);
    void writeBack();
    bool reportBad(bool& reported, const Object& o, const char* what);

    // The first-person controllers (controller_motion.cpp)
    void walk(FirstPersonController& fpc, float dt);
    Vec3 slide(const Entry& self, Vec3 from, Vec3 motion, float slopeCos, bool* hitWall = nullptr);
    // Walkable ground within `reach` below the capsule at `at`, met no higher than
    // `highest` (m, world); `drop` is how far down it is.
    bool groundBelow(const Entry& self, Vec3 at, float reach, float slopeCos, float& drop, float highest = 1e30f);

    // Contacts
    void collect(int slot, bool bodyPass);
    // A continuous body's path through the sub-step: the triggers it crossed (and, a
    // trigger itself, every collider it crossed), though it overlaps none at the end.
    void sweepBody(Body& b);
    // The pairs Bullet's solver pushed apart in the sub-step just run, which may have
    // parted again before its end.
    void collectResolved();
    void addTouch(int slotA, int slotB);
    void report();

    World& world_;
    Physics& service_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> bt_;

    std::vector<Entry> entries_;
    std::vector<int> freeSlots_;
    size_t liveEntries_ = 0;
    uint32_t nextSerial_ = 1;
    std::vector<Body> bodies_;
    std::vector<int> freeBodies_;
    std::vector<RigidBody*> rigidBodies_;  // enabled on active objects, in creation order
    std::vector<FirstPersonController*> controllers_;
    std::vector<int> movers_;              // standalone entries that are not static
    // (object, slot) of every live entry, sorted: the colliders of a moved object.
    std::vector<std::pair<const Object*, int>> slotsByObject_;
    bool slotsByObjectDirty_ = false;

    std::vector<Ref<Collider>> pending_;   // to build at the next sync
    std::vector<ObjectRef> resort_;        // subtrees to sort again at the next sync
    bool structureDirty_ = false;
    int moveChannel_ = -1;
    bool writingBack_ = false;

    std::vector<TouchPair> touched_, touching_;
    std::vector<ContactEvent> events_;
    int lastSubSteps_ = 0;
};

}  // namespace ph
