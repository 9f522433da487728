#pragma once
// The animation service: clip players and animation controllers advance in the
// platform motion step (engine order, step 7) by the game delta, clip players first,
// each list in creation order. At time scale 0 nothing advances: no key, no path, no
// transition, no curve, no event; and a component whose event sets the scale to 0
// stops the rest of that step.
//
// Timing. A clip begun in a frame (Play, a controller enabled, a transition taken)
// shows its first key at once and first advances in the next frame's motion step, so
// its time reads as the game time since it began: an event at 0.05 s is reached in
// the third frame after, as a delayed call of 0.05 s would be. A time counts as
// reached 1 µs early, as due times do.
//
// Components register here while they are enabled on an active object; without the
// service (a world made without installServices) they log one line and stand still.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/service.h"

namespace ph {

class AnimationController;
class ClipPlayer;
class Component;
struct ClipEvent;

// Components of one kind in creation order, safe to change while walked: one added
// during a walk joins after it, one removed is skipped.
template <class T>
class LiveList {
public:
    void add(T* c);
    void remove(T* c);
    template <class F>
    void walk(F&& fn);
    size_t size() const { return items_.size() + added_.size(); }

private:
    std::vector<T*> items_, added_;
    bool walking_ = false;
    bool holes_ = false;
};

class Anim : public System {
public:
    explicit Anim(World& world);
    ~Anim() override;

    void motion(World& world, float dt) override;

    // --- used by the components ----------------------------------------------
    void add(ClipPlayer& p);
    void remove(ClipPlayer& p);
    void add(AnimationController& c);
    void remove(AnimationController& c);
    size_t playerCount() const { return players_.size(); }
    size_t controllerCount() const { return controllers_.size(); }

private:
    World& world_;
    LiveList<ClipPlayer> players_;
    LiveList<AnimationController> controllers_;
};

// Calls a clip event's operation on every component of `self`'s object whose class
// has it (events-only ones too), without arguments, in component order; one that
// throws is logged in one line. False when `self` is no longer enabled on an active
// object afterwards (the caller stops its step).
bool callClipEvent(Component& self, const ClipEvent& event);

// --- inline ----------------------------------------------------------------------

template <class T>
void LiveList<T>::add(T* c) {
    auto byOrder = [](T* a, T* b) { return a->creationOrder() < b->creationOrder(); };
    if (walking_) {
        added_.push_back(c);
        return;
    }
    items_.insert(std::upper_bound(items_.begin(), items_.end(), c, byOrder), c);
}

template <class T>
void LiveList<T>::remove(T* c) {
    std::erase(added_, c);
    auto it = std::find(items_.begin(), items_.end(), c);
    if (it == items_.end()) return;
    if (walking_) {
        *it = nullptr;
        holes_ = true;
    } else {
        items_.erase(it);
    }
}

template <class T>
template <class F>
void LiveList<T>::walk(F&& fn) {
    walking_ = true;
    struct Finish {
        LiveList& l;
        ~Finish() {
            l.walking_ = false;
            if (l.holes_) std::erase(l.items_, nullptr);
            l.holes_ = false;
            std::vector<T*> added;
            added.swap(l.added_);
            for (T* c : added) l.add(c);
            added.clear();
            l.added_.swap(added);  // keeps the capacity
        }
    } finish{*this};
    for (size_t i = 0; i < items_.size(); ++i)
        if (T* c = items_[i])
            if (!fn(*c)) break;
}

}  // namespace ph
