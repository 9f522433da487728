#pragma once
// Trigger and contact events as a physics service reports them to the world.
#include <cstdint>

namespace ph {

class Collider;
class Object;

enum class ContactKind : uint8_t { TriggerEnter, TriggerExit, ContactEnter, ContactExit };

inline bool isEnter(ContactKind k) { return k == ContactKind::TriggerEnter || k == ContactKind::ContactEnter; }

// One side of a pair's enter or exit: every component of `receiver` gets the callback
// with `other`. A pair that both sides hear is two events. The pointers need only be
// good for the call that hands the event over.
struct ContactEvent {
    Object* receiver = nullptr;
    Collider* other = nullptr;  // the collider on the other side
    ContactKind kind = ContactKind::TriggerEnter;
    // The receiver's own collider of the pair, when it has one: like `other`, the event
    // lapses once an earlier callback of the batch disables or destroys it.
    Collider* self = nullptr;
};

}  // namespace ph
