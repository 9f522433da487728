#pragma once
// A plain Bullet world of static boxes with nothing of ours around it: the yardstick
// the benchmarks hold the physics service against (bench/platform/physics). Kept here
// so that no Bullet type appears outside platform/.
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace ph {

struct ReferenceBox {
    Vec3 centre;   // m, world
    Vec3 half;     // m, half extents
    Quat rotation;
    bool trigger = false;  // overlaps only: pairs with nothing in Bullet, met by the movers' tests
};

// Something code moves each step (a player's capsule, a walking figure's box), kept
// awake as Bullet keeps any kinematic object, and asked after each step what it
// touches through Bullet's own contact test.
struct ReferenceMover {
    enum Shape { Capsule, Box } shape = Box;
    Vec3 half;            // Box: m, half extents
    float radius = 0;     // Capsule: m
    float height = 0;     // Capsule: m, end to end, upright
    float reach = 0;      // m: how near counts as touching, >= 0
    bool triggersOnly = false;  // asks after triggers alone
};

class BulletReference {
public:
    enum class Setup {
        Asleep,    // as the service keeps statics: asleep, no pairs among them, bounds kept
        Defaults,  // Bullet's defaults for static objects: awake, every bound refreshed each step
        Paired,    // awake, and every box may pair with every other
    };
    BulletReference(const std::vector<ReferenceBox>& boxes, Setup setup);
    ~BulletReference();

    // Bullet's own closest-hit ray; the distance (m) of the hit, or -1 for none. `exact`
    // uses the GJK cast, as the service does; without it, Bullet's default cast, which
    // can report a hit up to a few mm off a rounded edge.
    float rayClosest(Vec3 from, Vec3 direction, float length, bool exact = true);
    // A mover at `at`; its index for moveMover.
    int addMover(const ReferenceMover& mover, Vec3 at, Quat rotation);
    void moveMover(int index, Vec3 at, Quat rotation);
    // Steps the world, then runs each mover's contact test.
    void step(float dt);
    // What the movers touched in the last step, one count per mover and collider.
    int lastTouches() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ph
