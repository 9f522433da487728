#pragma once
// The effects service: it moves every particle effect and poses every figure at the
// end of the platform motion step, after the animation service and the tweens, so a
// figure reads the state its controller has just taken and particles start where
// their objects have moved to. At time scale 0 it does nothing.
//
// Particles and figures join it when they wake and leave it when destroyed. A particle
// effect stays in step after its object is switched off, until its last particle has
// run out; a figure moves only while enabled on an active object.
//
// It needs no library, so it lives in the core beside the cameras: the engine's own
// tests, the headless runner and the window all have it, and the window reads what it
// holds to draw them. Effects::of() adds it to a world that has none.
#include <span>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace ph {

class Figure;
class Particles;
class World;

class Effects : public System {
public:
    // The world's effects service, made and added when it has none.
    static Effects& of(World& world);

    void add(Particles& p);
    void add(Figure& f);

    // Every effect and figure that joined and still exists, in the order they joined.
    std::span<const Ref<Particles>> particles() const { return particles_; }
    std::span<const Ref<Figure>> figures() const { return figures_; }
    // Particles alive in all effects.
    int liveParticles() const;

    void motion(World& world, float dt) override;
    // Before the window draws: figures take a name changed late in the frame.
    void render(World& world) override;

private:
    std::vector<Ref<Particles>> particles_;
    std::vector<Ref<Figure>> figures_;
};

}  // namespace ph
