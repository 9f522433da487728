/*
 * Keeps a bounded list of debug rays per view, filled only while that view is enabled and emptied
 * as rays run out.
 */
#include "platform/physics/debug_rays.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace ph {

int DebugRays::viewsOn = 0;

// Takes a view that is still on out of the global count.
DebugRays::~DebugRays() { setEnabled(false); }

void DebugRays::setEnabled(bool on) {
    // Repeated calls must not reach the counter, or viewsOn would drift from the number of enabled
    // views.
    if (on == enabled_) return;
    enabled_ = on;
    viewsOn += on ? 1 : -1;
    if (on) rays_.reserve(256);
    else rays_.clear();
}

void DebugRays::add(const World& world, Vec3 origin, Vec3 direction, Colour colour, float duration) {
    if (!enabled_) return;
    if (rays_.size() >= kCapacity) rays_.erase(rays_.begin());
    const TimeState& t = world.time();
    rays_.push_back({origin, direction, colour, duration > 0 ? t.unscaled + duration : 0, t.frame});
}

void DebugRays::expire(const World& world) {
    if (rays_.empty()) return;
    const TimeState& t = world.time();
    // A ray always survives the frame it was added in, however short its duration.
    std::erase_if(rays_, [&](const DebugRay& r) { return r.frame < t.frame && t.unscaled + kDueTolerance >= r.until; });
}

void drawRayInView(World& world, Vec3 origin, Vec3 direction, Colour colour, float duration) {
    if (Physics* p = world.service<Physics>()) p->debugRays().add(world, origin, direction, colour, duration);
}

}  // namespace ph
