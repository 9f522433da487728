#pragma once
// The base of every game class attached to a scene object.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/json.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace ph {

class Collider;
class World;
struct ClassInfo;
struct TimeState;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // --- lifecycle (the engine calls these; see the frame order) ---------
    virtual void wake() {}        // once, on the first activation of the object
    virtual void onEnable() {}    // each time it becomes enabled on an active object
    virtual void onDisable() {}
    virtual void start() {}       // once, in the start pass of the frame after enabling
    // The per-frame three: an override must not call the base version, which takes
    // the component off that pass for good (that is how classes without one skip it).
    virtual void update();        // every frame, after start
    virtual void lateUpdate();    // late pass
    virtual void onGui();         // GUI pass
    // Delivered while the object is active, even to a disabled component.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onContactEnter(Collider& other) { (void)other; }
    virtual void onContactExit(Collider& other) { (void)other; }
    virtual void onDestroy() {}   // if it ever woke
    // Its object, or one above it, moved under another parent (Object::setParent),
    // whether active or not; called after the move.
    virtual void onParentChanged() {}
    // A script or a tool wrote registered fields of this component directly (the scene
    // loader, which writes before wake, does not call it): a class that keeps values
    // derived from its fields brings them up to date here.
    virtual void onFieldsWritten() {}

    // --- state -----------------------------------------------------------
    Object& object() const { return *object_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return dead_; }
    const ClassInfo& classInfo() const { return *class_; }
    const std::string& className() const;
    uint64_t creationOrder() const { return order_; }
    World& world() const;
    const TimeState& time() const;

    // --- delayed calls ---------------------------------------------------
    // Calls the own operation `op` (exact name, no arguments) after `seconds` of game
    // time; works on a disabled component and an inactive object. An unknown name logs
    // one line and schedules nothing.
    void invoke(std::string_view op, double seconds);
    void cancelInvoke(std::string_view op);
    void cancelAllInvokes();
    bool isInvoking(std::string_view op) const;

    // --- routines --------------------------------------------------------
    // Owned by this component: the first step runs now. On an inactive object, or when
    // the component defining the body is destroyed, it logs one line and does nothing
    // (the returned handle reads as done). It ends when either component is destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& h);
    void stopAllRoutines();

    // --- script and UI reading -------------------------------------------
    // How a reference to this component reads in a script expression (a text label as
    // its text, a slider as its value); by default the component's class name.
    virtual JsonValue scriptValue() const;
    // Named properties beyond the registered fields ("text", "fill", "value", ...),
    // each declared with PH_PROPERTY in the class's registration block: scripts are
    // checked against those, and only a declared name is asked. Returns false when the
    // value cannot be read or taken now.
    virtual bool readProperty(std::string_view name, JsonValue& out) const;
    virtual bool writeProperty(std::string_view name, const JsonValue& value);

    Ref<Component> ref() { return Ref<Component>(this); }
    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

protected:
    void log(std::string_view text) const;

private:
    friend class World;
    friend class Object;
    friend class Scheduler;

    // Which per-frame callbacks this class overrides; the base versions clear their
    // bit the first time they run, so the passes stop visiting them.
    enum : uint8_t { kUpdate = 1, kLate = 2, kGui = 4 };

    Object* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    uint64_t order_ = 0;
    std::shared_ptr<Anchor> anchor_;

    bool enabled_ = true;
    bool live_ = false;      // enabled_ && object active in the hierarchy
    bool woken_ = false;
    bool started_ = false;
    bool queuedForStart_ = false;
    bool dead_ = false;
    uint8_t callbacks_ = kUpdate | kLate | kGui;
    // The passes it takes part in now, kept in step with live_, started_ and
    // callbacks_ by refreshPasses(), so a pass tests one byte per component.
    uint8_t passes_ = 0;
    void refreshPasses() {
        passes_ = live_ ? uint8_t((callbacks_ & kGui) | (started_ ? callbacks_ & (kUpdate | kLate) : 0)) : 0;
    }
    uint64_t liveSince_ = 0;  // the world's count of enablings when it last became live
    int pendingInvokes_ = 0;  // delayed calls waiting for this component
    int liveRoutines_ = 0;    // routines owned by this component
    int definedRoutines_ = 0; // routines whose body it defines and another component owns
};

}  // namespace ph

#include "platform/core/assert.h"
#include "platform/core/reflection.h"

namespace ph {

template <class T>
T* Object::addComponent() {
    const ClassInfo* cls = Registry::get().classFor(typeid(T));
    PH_ASSERT(cls, "addComponent<T>: T is not registered; add a PH_COMPONENT block beside the class");
    return static_cast<T*>(addComponent(*cls));
}

}  // namespace ph
