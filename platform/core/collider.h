#pragma once
// A collision shape on a scene object: what trigger and contact callbacks name as "the
// other", and what rays hit. The shapes themselves (BoxCollider, SphereCollider,
// CapsuleCollider, the first-person controller's capsule) and the physics world that
// moves and tests them live in platform/physics; a plain Collider is a 1 m cube.
//
// A collider takes part only while it is enabled on an object active in the hierarchy:
// no ray hits, no contacts otherwise. Leaving sends no exit; coming back is a new entry.
#include "platform/core/component.h"

namespace ph {

class Collider : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    bool isTrigger = false;  // reports enter/exit instead of blocking
    Vec3 center;             // m, the shape's centre in the object's space

    // --- lifecycle ---------------------------------------------------------
    // Tell the physics world, when one is linked in, that the collider starts or stops
    // taking part. A class deriving from Collider that overrides these calls them.
    void onEnable() override;
    void onDisable() override;

    // The physics service's hooks, set once during static initialisation; the core
    // never calls into a service it does not know. Null: no physics linked in.
    struct Watcher {
        void (*live)(Collider&) = nullptr;  // became enabled on an active object
        void (*gone)(Collider&) = nullptr;  // stopped, before it may be destroyed
    };
    static void setWatcher(Watcher w);

    // The physics world's index for this collider while it takes part; -1 otherwise.
    // Only the physics service writes it.
    int physicsSlot = -1;
};

}  // namespace ph
