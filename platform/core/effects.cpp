/*
 * Keeps lists of the particle effects and figures that have joined, and steps them on each motion
 * call. Entries are refs that read null once their target is destroyed. They are pruned at the
 * start of motion, so between steps a list may hold dead ones; liveParticles and render check for
 * that.
 */
#include "platform/core/effects.h"

#include <memory>

#include "platform/core/figure.h"
#include "platform/core/particles.h"
#include "platform/core/world.h"

namespace ph {

PH_SERVICE(Effects, Effects);

Effects& Effects::of(World& world) {
    if (Effects* e = world.service<Effects>()) return *e;
    return *world.addService(std::make_unique<Effects>());
}

void Effects::add(Particles& p) { particles_.emplace_back(&p); }
void Effects::add(Figure& f) { figures_.emplace_back(&f); }

int Effects::liveParticles() const {
    int n = 0;
    for (const Ref<Particles>& p : particles_)
        if (const Particles* q = p.get()) n += q->live();
    return n;
}

void Effects::motion(World&, float dt) {
    // Destroyed ones read as null: they go here, in place.
    std::erase_if(particles_, [](const Ref<Particles>& p) { return !p; });
    std::erase_if(figures_, [](const Ref<Figure>& f) { return !f; });
    // Tested after the pruning, so destroyed entries go even in a frame with no time; a NaN dt
    // returns here too.
    if (!(dt > 0)) return;
    for (const Ref<Particles>& r : particles_) {
        Particles* p = r.get();
        if (p->live() > 0 || p->isActiveAndEnabled()) p->advance(dt);
    }
    for (const Ref<Figure>& r : figures_) {
        Figure* f = r.get();
        if (f->isActiveAndEnabled()) f->advance(dt);
    }
}

void Effects::render(World&) {
    for (const Ref<Figure>& r : figures_)
        if (Figure* f = r.get()) f->takeName();
}

}  // namespace ph
