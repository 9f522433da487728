#pragma once
// The component of class C on a referenced object, or null when the reference is
// absent or the object has none.
#include "platform/core/object.h"

template <class C>
C* componentOf(const ph::ObjectRef& o) {
    return o ? o->getComponent<C>() : nullptr;
}
