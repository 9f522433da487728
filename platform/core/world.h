#pragma once
// The engine: loaded scenes and kept objects, the frame loop, time, delayed calls,
// routines, the platform services, the saved store, the debug log and the trace.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/content/settings.h"
#include "platform/core/assert.h"
#include "platform/core/component.h"
#include "platform/core/contact.h"
#include "platform/core/named_values.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/screen.h"
#include "platform/core/service.h"
#include "platform/store/store.h"

namespace ph {

class Trace;
struct OpInfo;

struct TimeState {
    uint64_t frame = 0;     // counts from 1; 0 before the first frame
    double game = 0;        // s of game time
    double unscaled = 0;    // s, whatever the scale
    float delta = 0;        // s, this frame's game delta (frame delta × scale at Begin)
    float unscaledDelta = 0;
    float scale = 1;        // the game uses 0 and 1
    int targetFps = -1;     // asked for by the game; -1 is the platform's choice
};

// A due time counts as reached this much early, so whole frames add up exactly.
inline constexpr double kDueTolerance = 1e-6;  // s

// Due times are kept and compared on a grid of whole microseconds, the precision the
// tolerance names: sums that are equal on paper (1/60 + 43/60 and 2/60 + 0.7) land on
// one tick, and the scheduling order decides between them.
int64_t dueTicks(double gameSeconds);  // µs, to the nearest; clamped to [0, 1e18]
inline constexpr int64_t kDueToleranceTicks = 1;  // kDueTolerance on the grid

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return index_; }
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

private:
    friend class World;
    friend class Object;
    std::string name_;
    int index_ = -1;
    bool building_ = false;  // objects made now stay dormant until the scene activates
    std::vector<std::unique_ptr<Object>> roots_;
};

// Where scenes come from: the content loader, or a test's own builder.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int sceneCount() const = 0;
    virtual std::string sceneName(int index) const = 0;
    virtual int sceneIndex(std::string_view name) const = 0;  // -1 when unknown
    // Checks scene `index` and, only if it has no errors, builds its objects into
    // `scene` with World::createObject(…, scene) (not yet woken). Otherwise fills
    // `errors` (one line each: file, line, object, problem) and builds nothing.
    virtual bool build(int index, World& world, Scene& scene, std::vector<std::string>& errors) = 0;
    // The layer names of this content; null: the fixed ones alone.
    virtual const LayerTable* layers() const { return nullptr; }
};

// A background scene load. `done` turns true at the input point of a later frame than
// the request, and the switch happens at the end of that frame, as for a plain load
// asked for at that moment. A plain load carried out in between does not drop it.
// When a later request of that same frame wins (a plain load, or a background load
// asked for after this one), `superseded` turns true by the end of the frame and this
// scene is not loaded.
struct AsyncLoad {
    bool done = false;
    bool superseded = false;
    int sceneIndex = -1;
    uint64_t requestedFrame = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame is running (or the last one made): for the debug log.
    static World* current();

    // --- time ------------------------------------------------------------
    const TimeState& time() const { return time_; }
    void setTimeScale(float scale);
    void setTargetFrameRate(int fps) { time_.targetFps = fps; }

    // --- the frame -------------------------------------------------------
    // One whole frame of `frameDelta` seconds (headless: the fixed step).
    void step(double frameDelta);
    // Runs at the input point of every frame (window events, script steps).
    void setInputHandler(std::function<void()> handler) { input_ = std::move(handler); }
    // Runs at the very end of every frame, after a scene switch (script watches).
    void setEndOfFrameHandler(std::function<void()> handler) { endOfFrame_ = std::move(handler); }
    // A system the world calls but does not own (it must outlive the world).
    void addSystem(System* system) { systems_.push_back(system); }
    // Takes an added system off the hooks (one that goes before the world does). Not
    // from inside one of its hooks.
    void removeSystem(System* system) { std::erase(systems_, system); }
    void requestQuit();
    bool quitRequested() const { return quit_; }
    bool inFrame() const { return inFrame_; }

    // --- objects ---------------------------------------------------------
    // A new active object at the root of `scene` (default: the active scene) or under
    // `parent`. Objects made while a scene is built stay unwoken until it activates.
    Object* createObject(std::string name, Object* parent = nullptr, Scene* scene = nullptr);
    // A copy of `original` and its children with their registered fields; references
    // inside the copied tree point into the copy.
    Object* instantiate(Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
    void destroy(Object* o);      // at the end of the frame
    void destroyNow(Object* o);
    void destroy(Component* c);   // at the end of the frame
    void keepAcrossLoads(Object* o);  // roots only

    // By name or path ("SoundButton/Button"); active objects only.
    Object* find(std::string_view path) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    // Every object of every loaded scene and the kept ones, depth first, inactive too.
    // `fn` returns void, or bool where true stops the walk.
    template <class F>
    void forEachObject(F&& fn) const;
    // Components of a registered class name, inactive objects included, in creation order.
    std::vector<Component*> componentsOfClass(std::string_view className) const;
    template <class T>
    T* findComponent() const;

    size_t objectCount() const { return objectCount_; }
    size_t routineCount() const;
    size_t delayedCount() const { return delayed_.size(); }

    // --- scenes ----------------------------------------------------------
    void setSceneSource(SceneSource* source) { source_ = source; }
    SceneSource* sceneSource() const { return source_; }
    // Layer names and numbers, as the scene source's content names them.
    const LayerTable& layers() const {
        const LayerTable* t = source_ ? source_->layers() : nullptr;
        return t ? *t : LayerTable::builtin();
    }
    // Immediate load, outside a frame: startup and tests. False on content errors.
    bool loadSceneNow(int index, std::vector<std::string>& errors);
    // Carried out at the end of the current frame; the last request of a frame wins.
    // An unknown name or index logs one line and changes nothing.
    void loadScene(std::string_view name);
    void loadScene(int index);
    void reloadScene();
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    Scene* activeScene() const { return active_.get(); }
    const std::vector<std::unique_ptr<Object>>& keptObjects() const { return kept_; }
    // Content errors met by a load during the run (the run should fail).
    const std::vector<std::string>& loadErrors() const { return loadErrors_; }

    // --- platform services (service.h) -------------------------------------
    // The service of class T, or null when none was made; a scan of a few pointers.
    template <class T>
    T* service() const;
    // Takes ownership of a service and calls its hooks after those already there. One
    // per class: a second of the same key logs one line and is dropped (null returned).
    System* addService(std::unique_ptr<System> service, ServiceKey key, std::string name);
    template <class T>
    T* addService(std::unique_ptr<T> service);
    bool hasService(ServiceKey key) const;

    // Change marks: the setters of an object's transform and parent mark it, so a
    // service can re-push only what moved. Each watcher has its own channel (at most
    // kMoveChannels; -1 when they are all taken). A mark stands for the object's whole
    // subtree: children move with it. Transforms themselves are always current; the
    // marks only say which changed since the channel was last drained.
    static constexpr int kMoveChannels = 8;
    int watchMoves();
    // Calls fn(Object&) once for every live object marked on `channel` since its last
    // drain, in the order first marked; destroyed ones are dropped. A move made inside
    // fn to an object not yet reached is seen now; to one already reached, next time.
    // A service that writes transforms back (physics after its step) drains its own
    // channel right after, so its own writes do not come back as moves.
    template <class F>
    void drainMoved(int channel, F&& fn);

    // --- store, log, trace, application ------------------------------------
    void setStore(std::unique_ptr<Store> store);
    int getInt(std::string_view key) const { return store_->getInt(key); }
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const { return store_->hasKey(key); }
    Store& store() { return *store_; }

    void log(std::string_view text);            // the debug log: stderr and the trace
    void setLogToStderr(bool on) { logToStderr_ = on; }
    void setTrace(Trace* trace) { trace_ = trace; }
    Trace* trace() const { return trace_; }
    // Opens a link in the system browser: only one the installed check accepts
    // (url_hook.h; the application's: http: and https:), others are refused with a
    // log line; through the opener the window sets, never a shell. Every link opened
    // is traced ("url") and logged; with no opener (headless) nothing opens.
    void openUrl(std::string_view url);
    // Opens an accepted link; false with a reason when it could not be started.
    using UrlOpener = std::function<bool(std::string_view url, std::string& error)>;
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    void traceSound(std::string_view clip, std::string_view source);

    // The settings in force (settings.h): declared defaults, then the files' values.
    const Settings& settings() const { return settings_; }
    Settings& settings() { return settings_; }

    // --- platform surface: screen size, read-outs for scripts ---------------
    const Screen& screen() const { return screen_; }
    void setScreen(Screen screen) { screen_ = screen; }
    NamedValues& namedValues() { return namedValues_; }
    const NamedValues& namedValues() const { return namedValues_; }

    // --- used by Component -----------------------------------------------
    bool schedule(Component& c, std::string_view op, double seconds);
    void cancelScheduled(Component& c, std::string_view op, bool all);
    bool isScheduled(const Component& c, std::string_view op) const;
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutines(Component& owner, const RoutineState* only = nullptr);
    void componentEnabledChanged(Component& c);
    void resumeRoutineStep(RoutineState& r);  // runs one step, ends it if it should

    // Trigger and contact callbacks to every component of each event's receiver
    // (enabled or not) while the receiver is active. A physics service hands over a
    // whole step's events at once; they are delivered enters before exits, then in
    // creation order of the receiving component (a component's own events in the
    // order given). A callback that throws is logged and the rest are still called.
    // An event is skipped when by its turn its receiver is inactive or destroyed, or
    // either collider of the pair is disabled, on an inactive object or destroyed (an
    // earlier callback of the batch did it); components added during the batch get
    // none of it. A callback may hand over a batch of its own: delivered whole, inside.
    using Contact = ContactKind;
    void deliverContacts(std::span<const ContactEvent> events);
    void deliverContact(Object& receiver, Collider& other, Contact kind);  // a batch of one
    // Sees every batch as it is handed over, before any of its callbacks runs, so it
    // hears of an event even when an earlier callback then makes it lapse (a trigger
    // that switches the player off): for script steps that wait on a trigger enter.
    // One at a time; an empty function removes it.
    using ContactObserver = std::function<void(std::span<const ContactEvent>)>;
    void setContactObserver(ContactObserver observer) { contactObserver_ = std::move(observer); }

private:
    friend class Object;
    friend class Component;

    struct Delayed {
        int64_t due;      // µs of game time (dueTicks)
        uint64_t seq;     // scheduling order
        uint64_t frame;   // the frame it was scheduled in
        Component* target;
        const OpInfo* op;
    };

    // Object life
    Object* newObject(std::string name);  // unattached, dormant
    void attach(std::unique_ptr<Object> o, Object* parent, Scene* scene);  // scene: roots only
    bool isLiveRoot(const Object& root) const;
    void registerObject(Object& o);
    void registerComponent(Component& c);
    void activate(Object& o);     // wake and enable the newly active part of o's subtree
    void activateTrees(Object* const* roots, size_t count);  // the same for several, as one
    void deactivate(Object& o);   // the reverse, and end routines
    void disableComponents(const std::vector<Object*>& objects);
    void destroyTree(Object& o, bool detach);
    void enqueueStart(Component& c);
    void unloadScene();
    void carryOutSceneSwitch();
    bool buildScene(int index, std::vector<std::string>& errors);

    // Frame phases
    void startPass();
    void updatePass();
    void runDelayedCalls();
    void runRoutines();
    void latePass();
    void guiPass();
    void endOfFrame();
    void destroyMarked();
    void compactLists();
    void deliverAsyncLoads();
    void finishRoutine(RoutineState& r);
    template <class Match>
    void endRoutinesWhere(Match&& match);
    // A component going: every routine it owns or defines and every call it awaits end.
    void endRoutinesAndCalls(Component& c);
    void requestSwitch(int index, const std::shared_ptr<AsyncLoad>& by);
    template <class F>
    void guarded(Component& c, const char* what, F&& f);
    [[gnu::cold, gnu::noinline]] void reportThrow(Component& c, const char* what);
    // Calls `f(system)` for every system in order, each guarded; `hook` names it in the log.
    template <class F>
    void callSystems(const char* hook, F&& f);
    [[gnu::cold, gnu::noinline]] void reportSystemThrow(System& s, const char* hook);
    void markMoved(Object& o);  // o is not yet on every channel
    void closeServices();

    TimeState time_;
    bool inFrame_ = false;
    bool quit_ = false;

    std::unique_ptr<Scene> active_;
    std::vector<std::unique_ptr<Object>> kept_;
    std::vector<std::unique_ptr<Object>> graveyard_;      // destroyed objects, freed at frame end
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<ObjectRef> marked_;                     // destroy() at frame end
    std::vector<Ref<Component>> markedComponents_;
    size_t objectCount_ = 0;
    uint64_t nextOrder_ = 1;
    uint64_t nextSeq_ = 1;
    uint64_t enablings_ = 0;  // times any component became live; orders the start pass

    // Pass lists in creation order; destroyed entries are dropped at frame end.
    std::vector<Component*> updaters_, laters_, guis_;
    std::vector<Component*> startQueue_, startBatch_;
    bool listsDirty_ = false;

    // The objects one activation or deactivation affects, a list per nesting level (a
    // wake or disable callback may switch other objects), kept so that switching an
    // object allocates nothing once the lists have grown. Held by pointer: a deeper
    // level's list added later must not move the ones in use.
    struct SwitchList;
    std::vector<std::unique_ptr<std::vector<Object*>>> switchLists_;
    size_t switchDepth_ = 0;

    std::vector<Delayed> delayed_;   // binary heap on (due, seq)
    std::vector<Delayed> dueNow_, heldBack_;  // scratch, kept to avoid per-frame allocation
    std::vector<std::shared_ptr<RoutineState>> routines_;  // in start order
    bool routinesDirty_ = false;

    SceneSource* source_ = nullptr;
    int pendingScene_ = -1;
    std::shared_ptr<AsyncLoad> pendingAsync_;  // the background load pendingScene_ is for
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    std::vector<std::string> loadErrors_;

    std::unique_ptr<Store> store_;
    Trace* trace_ = nullptr;
    bool logToStderr_ = true;
    UrlOpener urlOpener_;
    Settings settings_;

    std::function<void()> input_, endOfFrame_;
    std::vector<System*> systems_;  // hook order: services and added systems

    struct OwnedService {
        ServiceKey key;
        std::string name;
        std::unique_ptr<System> system;
    };
    std::vector<OwnedService> services_;  // in the order made

    struct PendingContact {
        uint64_t order;     // the receiving component's creation order
        uint32_t index;     // the event's place in the batch
        bool exit;
        Component* receiver;
    };
    std::vector<std::vector<PendingContact>> contactScratch_;  // one per nesting depth
    size_t contactDepth_ = 0;
    ContactObserver contactObserver_;

    struct MoveChannel {
        std::vector<ObjectRef> marked, draining;
        bool inDrain = false;
    };
    std::array<MoveChannel, kMoveChannels> moveChannels_;
    uint8_t moveWatchMask_ = 0;  // a bit per channel in use

    Screen screen_;
    NamedValues namedValues_;
};

namespace detail {
template <class F>
bool visitTree(Object& o, F& fn) {
    if (o.destroyed()) return false;
    if constexpr (std::is_same_v<decltype(fn(o)), bool>) {
        if (fn(o)) return true;
    } else {
        fn(o);
    }
    for (int i = 0; i < o.childCount(); ++i)
        if (visitTree(*o.child(i), fn)) return true;
    return false;
}
}  // namespace detail

template <class F>
void World::forEachObject(F&& fn) const {
    if (active_)
        for (size_t i = 0; i < active_->roots_.size(); ++i)
            if (detail::visitTree(*active_->roots_[i], fn)) return;
    for (size_t i = 0; i < kept_.size(); ++i)
        if (detail::visitTree(*kept_[i], fn)) return;
}

template <class T>
T* World::findComponent() const {
    T* found = nullptr;
    forEachObject([&](Object& o) { return (found = o.getComponent<T>()) != nullptr; });
    return found;
}

template <class F>
inline void World::guarded(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        reportThrow(c, what);
    }
}

template <class F>
inline void World::callSystems(const char* hook, F&& f) {
    // By index: a hook may add a system.
    for (size_t i = 0; i < systems_.size(); ++i) {
        System* s = systems_[i];
        try {
            f(*s);
        } catch (...) {
            reportSystemThrow(*s, hook);
        }
    }
}

template <class T>
T* World::service() const {
    const ServiceKey key = serviceKey<T>();
    for (const OwnedService& s : services_)
        if (s.key == key) return static_cast<T*>(s.system.get());
    return nullptr;
}

template <class T>
T* World::addService(std::unique_ptr<T> service) {
    static_assert(std::is_base_of_v<System, T>, "a service derives from ph::System");
    T* raw = service.get();
    std::string name = demangledName(typeid(T).name());
    return addService(std::move(service), serviceKey<T>(), std::move(name)) ? raw : nullptr;
}

template <class F>
void World::drainMoved(int channel, F&& fn) {
    PH_ASSERT(channel >= 0 && channel < kMoveChannels && (moveWatchMask_ >> channel & 1),
              "drainMoved: pass the channel that watchMoves() returned");
    MoveChannel& ch = moveChannels_[size_t(channel)];
    PH_ASSERT(!ch.inDrain, "drainMoved: a channel cannot be drained from inside its own drain");
    ch.inDrain = true;
    ch.draining.swap(ch.marked);  // marks made inside fn go to the fresh list
    // Should fn throw, the objects not reached yet stay marked for the next drain.
    struct Finish {
        MoveChannel& ch;
        size_t next = 0;
        ~Finish() {
            for (size_t j = next; j < ch.draining.size(); ++j) ch.marked.push_back(std::move(ch.draining[j]));
            ch.draining.clear();  // keeps its capacity
            ch.inDrain = false;
        }
    } finish{ch};
    const auto bit = uint8_t(1u << channel);
    while (finish.next < ch.draining.size()) {
        Object* o = ch.draining[finish.next++].get();
        if (!o) continue;  // destroyed since it moved
        o->movedFor_ = uint8_t(o->movedFor_ & ~bit);
        fn(*o);
    }
}

template <class T>
decltype(auto) Setting<T>::in(const World& world) const {
    return get(world.settings());
}

// The debug log of the current world (stderr alone when there is none).
void debugLog(std::string_view text);

}  // namespace ph
