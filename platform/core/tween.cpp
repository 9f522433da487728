/*
 * Moves objects' local positions over game time, with at most one tween per object. moveLocal()
 * records the start, the target and the current frame; motion() advances the list and drops tweens
 * that have landed or lost their object. tweenLocalPosition() finds the world's service, or adds
 * one, and hands the move to it.
 */
#include "platform/core/tween.h"

#include <algorithm>

#include "platform/core/world.h"

namespace ph {

PH_SERVICE(Tweens, Tween);

float eased(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    }
    return t;
}

void Tweens::moveLocal(Object& o, Vec3 to, float seconds, Ease ease) {
    const Tween t{o.ref(), o.localPosition(), to, seconds > 0 ? seconds : 0.0, 0, o.world().time().frame, ease};
    for (Tween& running : tweens_)
        if (running.object.get() == &o) {
            running = t;
            return;
        }
    tweens_.push_back(t);
}

bool Tweens::isMoving(const Object& o) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.object.get() == &o; });
}

void Tweens::motion(World& world, float dt) {
    if (!(dt > 0)) return;
    const uint64_t frame = world.time().frame;
    // The index moves on only when nothing was erased, since erasing shifts the next tween into
    // this slot.
    for (size_t i = 0; i < tweens_.size();) {
        Tween& t = tweens_[i];
        Object* o = t.object.get();
        if (!o) {  // destroyed: the tween goes with it
            tweens_.erase(tweens_.begin() + ptrdiff_t(i));
            continue;
        }
        if (t.frame >= frame) {
            ++i;
            continue;
        }
        t.elapsed += dt;
        // Due times count as reached a microsecond early, so whole frames add up.
        const bool done = t.elapsed >= t.duration - kDueTolerance;
        // A duration of 0 is done on its first move, so the division is never reached. Halfway
        // through OutQuad, 0.5 becomes 1 - 0.5 * 0.5 = 0.75.
        const float k = done ? 1.0f : eased(t.ease, float(t.elapsed / t.duration));
        o->setLocalPosition(done ? t.to : t.from + (t.to - t.from) * k);
        if (done) tweens_.erase(tweens_.begin() + ptrdiff_t(i));
        else ++i;
    }
}

void tweenLocalPosition(Object& o, Vec3 to, float seconds, Ease ease) {
    World& world = o.world();
    Tweens* tweens = world.service<Tweens>();
    if (!tweens) tweens = world.addService(std::make_unique<Tweens>());
    tweens->moveLocal(o, to, seconds, ease);
}

}  // namespace ph
