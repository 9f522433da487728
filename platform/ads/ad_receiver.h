#pragma once
// How the ad stand-ins hold on to the game's components that hear from them: by safe
// reference, so a callback to a component destroyed meanwhile (a scene switch took
// it) is skipped, with nothing else happening.
//
//   AdEvent: an event of an advertising SDK ad object; components subscribe an
//            operation of theirs:  ad->onAdClosed.subscribe(this, &Monetisation::HandleOnAdClosed);
//   AdReceiver<L>: a listener of the second ads service, a component that derives from L.
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace ph {

// Logs what a callback threw, naming its receiver; the other receivers still run.
inline void logAdCallbackThrow(World& world, const Component& receiver, const char* what) {
    std::string who = receiver.object().path() + "#" + receiver.className() + " (" + what + "): ";
    try {
        throw;
    } catch (const std::exception& e) {
        world.log(who + e.what());
    } catch (...) {
        world.log(who + "unknown exception");
    }
}

template <class... Args>
class AdEvent {
public:
    // Calls `handler` on `receiver` each time the event is raised, while it lives.
    template <class C>
    void subscribe(C* receiver, void (C::*handler)(Args...)) {
        static_assert(std::is_base_of_v<Component, C>, "an ad event's receiver is a component");
        if (!receiver || !handler) return;
        subs_.push_back({Ref<Component>(receiver), [handler](Component& c, Args... a) { (static_cast<C&>(c).*handler)(a...); }});
    }
    void unsubscribe(const Component* receiver) {
        std::erase_if(subs_, [&](const Sub& s) { return s.receiver.get() == receiver || !s.receiver; });
    }
    // Live receivers.
    size_t subscriberCount() const {
        size_t n = 0;
        for (const Sub& s : subs_) n += s.receiver ? 1 : 0;
        return n;
    }

    // The stand-in's side: calls every live receiver, in the order subscribed. A
    // receiver may subscribe or unsubscribe inside; that counts from the next raise.
    void raise(World& world, const char* name, Args... args) {
        std::erase_if(subs_, [](const Sub& s) { return !s.receiver; });  // the gone go for good
        const std::vector<Sub> now = subs_;
        for (const Sub& s : now) {
            Component* c = s.receiver.get();
            if (!c || c->destroyed()) continue;
            try {
                s.call(*c, args...);
            } catch (...) {
                logAdCallbackThrow(world, *c, name);
            }
        }
    }

private:
    struct Sub {
        Ref<Component> receiver;
        std::function<void(Component&, Args...)> call;
    };
    std::vector<Sub> subs_;
};

// A listener component of the second ads service: absent once the component is gone.
template <class L>
class AdReceiver {
public:
    AdReceiver() = default;
    template <class C>
    static AdReceiver of(C* component) {
        static_assert(std::is_base_of_v<Component, C> && std::is_base_of_v<L, C>,
                      "a listener of the ads service is a component deriving from the listener class");
        AdReceiver r;
        if (component) {
            r.owner_ = Ref<Component>(component);
            r.listener_ = component;
        }
        return r;
    }
    // The listener, or null when there was none or its component has been destroyed.
    L* get() const {
        Component* c = owner_.get();
        return c && !c->destroyed() ? listener_ : nullptr;
    }
    Component* component() const { return owner_.get(); }

    // Calls `fn(listener)` when it lives; true when it was called. A throw is logged.
    template <class F>
    bool call(World& world, const char* name, F&& fn) const {
        L* l = get();
        if (!l) return false;
        Component* c = owner_.get();  // the callback may destroy it
        try {
            fn(*l);
        } catch (...) {
            logAdCallbackThrow(world, *c, name);
        }
        return true;
    }

private:
    Ref<Component> owner_;
    L* listener_ = nullptr;
};

}  // namespace ph
