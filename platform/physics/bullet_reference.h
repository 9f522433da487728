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
    void step(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ph
