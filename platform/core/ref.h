#pragma once
// Safe handles to scene objects and components. A handle to something destroyed
// reads as absent (null); it never dangles.
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace ph {

class Object;
class Component;

// The liveness cell shared by a target and every handle to it. `target` is the
// Object* or Component* of the target while it lives, null after.
struct Anchor {
    void* target = nullptr;
};

struct MissingReference : std::exception {
    const char* what() const noexcept override { return message.c_str(); }
    std::string message;
};
[[noreturn]] void throwMissingReference(const std::type_info& type);

const std::shared_ptr<Anchor>& anchorOf(const Object* o);
const std::shared_ptr<Anchor>& anchorOf(const Component* c);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, Object>;
        if (p) anchor_ = anchorOf(static_cast<Base*>(p));
    }

    // The target, or null when it never was or has been destroyed.
    T* get() const {
        if (!anchor_ || !anchor_->target) return nullptr;
        using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, Object>;
        return static_cast<T*>(static_cast<Base*>(anchor_->target));
    }
    // Using an absent reference is a content fault, not a crash: it throws
    // MissingReference, which the frame loop catches and logs with the component that
    // made the call (the call is cut short, the frame goes on).
    T* operator->() const {
        T* p = get();
        if (!p) throwMissingReference(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { anchor_.reset(); }

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }
    static Ref fromAnchor(std::shared_ptr<Anchor> a) {
        Ref r;
        r.anchor_ = std::move(a);
        return r;
    }

private:
    std::shared_ptr<Anchor> anchor_;
};

using ObjectRef = Ref<Object>;

}  // namespace ph
