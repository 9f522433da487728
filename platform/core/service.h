#pragma once
// Platform services: the parts of the engine that take part in every frame beside the
// components (physics, navigation, animation, UI, audio, input, ads, the window). Each
// lives in its own target under platform/<name>/; the core knows none of them. The
// exceptions are the tween (core/tween.h) and the effects (core/effects.h: particles
// and figures), which need no library.
//
// A service is a System with a registration line beside its class:
//
//   class Physics : public System {
//   public:
//       explicit Physics(World& world);     // or a default constructor
//       void physics(World&, float dt) override;
//       ...
//   };
//   PH_SERVICE(Physics, Physics);           // class, order key (ServiceOrder)
//
// installServices(world) makes every service linked into the program, in the order of
// their keys, and hands them to the world, which owns them. The headless runner, the
// window and the test fixtures call it; a world without services still runs.
// Components reach a service by its class: `world().service<Physics>()` (null when
// that service is not linked in; a scan of a few pointers, no RTTI).
//
// The world calls the hooks below in the order the services were made. A hook that
// throws is logged in one line ("Physics (service) physics: what") and the frame goes
// on, as for component callbacks.
//
// What the world offers services in return (see world.h):
//   deliverContacts(events)     all of a physics step's enter and exit events at once
//   watchMoves() / drainMoved() the objects whose transform or parent changed since
//                               the service last looked, so it re-pushes only those
//   namedValues()               read-outs for scripts ("physics.bodies", ...); publish
//                               them when the service is made, so a script checked
//                               before the run can name them
//
// Registered beside the service rather than through the world: its script steps
// (PH_SCRIPT_STEP, platform/script/script_step.h), its asset kinds (PH_ASSET_KIND,
// platform/content/asset.h), and its classes' fields, bases, properties and content
// checks (PH_COMPONENT with PH_BASE, PH_PROPERTY, PH_CHECK; platform/core/reflection.h).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ph {

class Object;
class Scene;
class World;

// Platform services that take part in a frame. The frame steps are those of the
// world's frame (world.h, World::step).
class System {
public:
    virtual ~System() = default;
    virtual void input(World&) {}                         // step 3, after the input handler
    virtual void motion(World&, float dt) { (void)dt; }   // step 7; s, 0 once the scale is 0 (read afresh for each service)
    virtual void physics(World&, float dt) { (void)dt; }  // step 9; s, 0 once the scale is 0
    virtual void afterGui(World&) {}                      // after step 10: the GUI pass's draws are in
    virtual void render(World&) {}                        // step 11
    // A scene became the active one: after its objects woke, before any of them starts.
    virtual void sceneLoaded(World&, Scene&) {}
    // The active scene is about to go (a load, or the world closing); its objects
    // still exist and are destroyed right after.
    virtual void sceneUnloading(World&, Scene&) {}
    // An object ceased to exist (every reference to it already reads as absent).
    virtual void objectDestroyed(Object&) {}
};

// The fixed order in which installServices makes the services and the world calls
// their hooks. Two services with the same key go by class name. Tween (core/tween.h)
// comes after Anim: in the motion step, tweens move last. Effects (core/effects.h) come
// after them: particles start where their objects have moved to, and a figure reads
// the state its controller has just taken.
enum class ServiceOrder : uint8_t { Physics, Nav, Anim, Tween, Effects, Ui, Audio, Input, Ads, Window };

// A service's identity for World::service<T>(): one address per class.
using ServiceKey = const void*;
namespace detail {
template <class T>
inline char serviceTag = 0;
}  // namespace detail
template <class T>
ServiceKey serviceKey() {
    return &detail::serviceTag<T>;
}

struct ServiceInfo {
    std::string name;  // the class name, for log lines
    ServiceOrder order = ServiceOrder::Physics;
    ServiceKey key = nullptr;
    std::unique_ptr<System> (*make)(World&) = nullptr;
};

// Called from PH_SERVICE during static initialisation.
struct ServiceRegistration {};
ServiceRegistration registerService(ServiceInfo info);

// Every registered service, in the order installServices makes them.
const std::vector<ServiceInfo>& registeredServices();

// Makes every registered service for `world`, in order. Once per world: a second call
// does nothing. One the caller added beforehand (a test's stand-in, by addService<T>)
// is kept instead, and its hooks run where it was added.
void installServices(World& world);

template <class T>
std::unique_ptr<System> makeService(World& world) {
    static_assert(std::is_base_of_v<System, T>, "a service derives from ph::System");
    if constexpr (std::is_constructible_v<T, World&>) return std::make_unique<T>(world);
    else {
        (void)world;
        return std::make_unique<T>();
    }
}

}  // namespace ph

#define PH_SERVICE(T, ORDER)                                                                   \
    static const ::ph::ServiceRegistration ph_service_##T = ::ph::registerService(            \
        {#T, ::ph::ServiceOrder::ORDER, ::ph::serviceKey<T>(), &::ph::makeService<T>})
