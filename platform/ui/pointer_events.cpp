/*
 * Fires the onDown bindings when a pointer goes down and the onUp ones when it comes up, whichever
 * pointer it is, and checks both lists under their field names.
 */
#include "platform/ui/pointer_events.h"

#include "platform/content/class_check.h"
#include "platform/core/world.h"

namespace ph {

PH_COMPONENT(PointerEvents, PH_FIELD(onDown), PH_FIELD(onUp), PH_CHECK(checkContent));

void PointerEvents::checkContent(ClassCheck& check) const {
    checkBindings(check, "onDown", onDown);
    checkBindings(check, "onUp", onUp);
}

void PointerEvents::pointerDown(const PointerEvent&) { fireBindings(world(), "down", object(), onDown); }
void PointerEvents::pointerUp(const PointerEvent&) { fireBindings(world(), "up", object(), onUp); }

}  // namespace ph
