#pragma once
// Objects and components of a world by path, inactive ones too, for test fixtures.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/world.h"

namespace ph::test {

// The first object of the loaded scenes and the kept objects that `path` names (as
// Object::matchesPath reads it), active or not; throws when there is none, so the test
// fails naming it.
inline Object& objectAt(const World& world, std::string_view path) {
    Object* found = nullptr;
    world.forEachObject([&](Object& o) { return (found = o.matchesPath(path) ? &o : nullptr) != nullptr; });
    if (!found) throw std::runtime_error("no object " + std::string(path));
    return *found;
}

// The component of class T on that object; throws when it has none.
template <class T>
T& componentAt(const World& world, std::string_view path) {
    T* c = objectAt(world, path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(path));
    return *c;
}

}  // namespace ph::test
