#pragma once
// The debug-ray view: the game's debug-ray calls (the teacher's vision rays, the
// look-at ray) recorded for a development view to draw. Off by default; while no view
// is on anywhere, a call is one test of a global counter and returns.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace ph {

class World;

struct DebugRay {
    Vec3 origin;      // m, world
    Vec3 direction;   // m: the ray's whole extent (its length is the drawn length)
    Colour colour;
    double until = 0;     // unscaled s: shown until this time is reached (0: its own frame only)
    uint64_t frame = 0;   // the frame it was drawn in
};

class DebugRays {
public:
    static constexpr size_t kCapacity = 4096;  // rays kept at once; the oldest go first

    ~DebugRays();
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // Records one ray for `duration` unscaled seconds (0: this frame only).
    void add(const World& world, Vec3 origin, Vec3 direction, Colour colour, float duration);
    // The rays to draw this frame.
    const std::vector<DebugRay>& rays() const { return rays_; }
    // Drops the rays whose time is over; the physics service calls it at each frame's
    // input step.
    void expire(const World& world);

    // Views switched on, over every world: zero keeps drawRay to one test.
    static int viewsOn;

private:
    bool enabled_ = false;
    std::vector<DebugRay> rays_;
};

// The game's call: draws `direction` from `origin` in the debug-ray view of `world`.
void drawRayInView(World& world, Vec3 origin, Vec3 direction, Colour colour, float duration);
inline void drawRay(World& world, Vec3 origin, Vec3 direction, Colour colour = {}, float duration = 0) {
    if (DebugRays::viewsOn == 0) return;
    drawRayInView(world, origin, direction, colour, duration);
}

}  // namespace ph
