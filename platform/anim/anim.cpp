/*
 * Steps the registered clip players and controllers, and calls the operations that clip events
 * name. A controller joins its list here when enabled and leaves it when disabled; motion() walks
 * both lists, and a controller's advance() comes back through callClipEvent(), whose result tells
 * it whether to go on. The two list sizes are published as named values for as long as the service
 * lives.
 */
#include "platform/anim/anim.h"

#include <exception>

#include "platform/anim/animation_controller.h"
#include "platform/anim/clip.h"
#include "platform/anim/clip_player.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace ph {

PH_SERVICE(Anim, Anim);

Anim::Anim(World& world) : world_(world) {
    world_.namedValues().publish("anim.players", [this] { return JsonValue::integer(int64_t(players_.size())); });
    world_.namedValues().publish("anim.controllers", [this] { return JsonValue::integer(int64_t(controllers_.size())); });
}

Anim::~Anim() {
    // The published functions hold `this`, so they are withdrawn before the lists go.
    world_.namedValues().withdraw("anim.players");
    world_.namedValues().withdraw("anim.controllers");
}

void Anim::add(ClipPlayer& p) { players_.add(&p); }
void Anim::remove(ClipPlayer& p) { players_.remove(&p); }
void Anim::add(AnimationController& c) { controllers_.add(&c); }
void Anim::remove(AnimationController& c) { controllers_.remove(&c); }

void Anim::motion(World& world, float dt) {
    if (!(dt > 0)) return;  // time scale 0: nothing advances
    const uint64_t frame = world.time().frame;
    // An event that freezes the game stops the rest of the step.
    bool going = true;
    players_.walk([&](ClipPlayer& p) {
        p.advance(dt, frame);
        return going = world.time().scale != 0;
    });
    // walk() does not report an early stop, so the flag carries it here; with no players it is
    // still true.
    if (!going) return;
    controllers_.walk([&](AnimationController& c) {
        c.advance(dt, frame);
        return world.time().scale != 0;
    });
}

bool callClipEvent(Component& self, const ClipEvent& event) {
    Object& o = self.object();
    // By index: an operation may add or remove components.
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (c->destroyed()) continue;
        const OpInfo* op = c->classInfo().eventOp(event.operation);
        if (!op || !op->params.empty()) continue;
        try {
            op->call(c, nullptr);
        } catch (const std::exception& e) {
            self.world().log(o.path() + " (" + c->className() + ") clip event " + event.operation + ": " + e.what());
        } catch (...) {
            self.world().log(o.path() + " (" + c->className() + ") clip event " + event.operation + ": unknown exception");
        }
        // Tested after each call: if the first of three matching components disables `self`, the
        // other two are not called.
        if (self.destroyed() || !self.isActiveAndEnabled()) return false;
    }
    return true;
}

}  // namespace ph
