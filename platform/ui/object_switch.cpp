/*
 * Makes the component's own object active or inactive through two operations registered for
 * bindings.
 */
#include "platform/ui/object_switch.h"

#include "platform/core/world.h"

namespace ph {

void ObjectSwitch::Show() { object().setActive(true); }
void ObjectSwitch::Hide() { object().setActive(false); }

PH_COMPONENT(ObjectSwitch, PH_OP(Show), PH_OP(Hide));

}  // namespace ph
