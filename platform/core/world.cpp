#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <unordered_map>

#include "platform/content/echo.h"
#include "platform/core/reflection.h"
#include "platform/core/trace.h"
#include "platform/core/url_hook.h"

namespace ph {

namespace {
World* gCurrent = nullptr;
}  // namespace

World* World::current() { return gCurrent; }

void debugLog(std::string_view text) {
    if (gCurrent) gCurrent->log(text);
    else std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
}

World::World() : active_(std::make_unique<Scene>()), store_(std::make_unique<MemoryStore>()) {
    // An empty, unnamed scene until the first load, so objects made in code have a home.
    gCurrent = this;
    updaters_.reserve(1024);
    laters_.reserve(256);
    guis_.reserve(256);
    delayed_.reserve(256);
    dueNow_.reserve(64);
}

World::~World() {
    // Routine frames may hold references into the scene: end them first.
    for (auto& r : routines_)
        if (!r->done && r->handle) {
            r->handle.destroy();
            r->handle = nullptr;
            r->done = true;
        }
    routines_.clear();
    delayed_.clear();
    inFrame_ = false;
    if (active_ && active_->index_ >= 0) callSystems("sceneUnloading", [&](System& s) { s.sceneUnloading(*this, *active_); });
    // By index, skipping the dead: a destruction callback may destroy another root now,
    // which takes it out of these lists.
    if (active_)
        for (size_t i = 0; i < active_->roots_.size(); ++i)
            if (!active_->roots_[i]->dead_) destroyTree(*active_->roots_[i], false);
    for (size_t i = 0; i < kept_.size(); ++i)
        if (!kept_[i]->dead_) destroyTree(*kept_[i], false);
    active_.reset();
    kept_.clear();
    graveyard_.clear();
    deadComponents_.clear();
    closeServices();  // after every object: their destruction callbacks may use them
    if (gCurrent == this) gCurrent = nullptr;
}


// --- time ----------------------------------------------------------------------

void World::setTimeScale(float scale) {
    if (scale < 0) scale = 0;
    if (scale == time_.scale) return;
    time_.scale = scale;
    if (trace_) trace_->event("timescale", {{"value", JsonValue::number(scale, JsonValue::Precision::Float)}});
}

// --- objects -------------------------------------------------------------------

Object* World::newObject(std::string name) {
    auto* o = new Object(*this, std::move(name));
    registerObject(*o);
    return o;
}

void World::registerObject(Object& o) {
    o.order_ = nextOrder_++;
    ++objectCount_;
}

void World::registerComponent(Component& c) {
    c.order_ = nextOrder_++;
    // Creation order only grows, so appending keeps the pass lists sorted.
    updaters_.push_back(&c);
    laters_.push_back(&c);
    guis_.push_back(&c);
}

void World::attach(std::unique_ptr<Object> o, Object* parent, Scene* scene) {
    Object* raw = o.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(o));
        // Made under an object in the middle of its destruction: it goes with it, now,
        // rather than be freed with it unseen.
        if (parent->dead_) destroyTree(*raw, false);
    } else {
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(o));
    }
}

bool World::isLiveRoot(const Object& root) const {
    if (root.kept_) return true;
    return root.scene_ && !root.scene_->building_ && root.scene_ == active_.get();
}

Object* World::createObject(std::string name, Object* parent, Scene* scene) {
    std::unique_ptr<Object> o(newObject(std::move(name)));
    Object* raw = o.get();
    if (!parent && !scene) scene = active_.get();
    attach(std::move(o), parent, scene);
    bool parentActive = parent ? parent->activeInHierarchy_ : isLiveRoot(*raw);
    if (parentActive) activate(*raw);
    return raw;
}

namespace {
// Calls fn(addr, type) for every object or component reference inside a value.
void forEachRef(const TypeDesc& t, void* addr, const std::function<void(void*, const TypeDesc&)>& fn) {
    switch (t.kind) {
        case Kind::ObjectRef:
        case Kind::ComponentRef: fn(addr, t); break;
        case Kind::Array:
            for (size_t i = 0, n = t.arraySize(addr); i < n; ++i) forEachRef(*t.element, t.arrayAt(addr, i), fn);
            break;
        case Kind::Record:
            for (auto& f : t.fields) forEachRef(*f.type, f.addr(addr), fn);
            break;
        default: break;
    }
}
}  // namespace

Object* World::instantiate(Object& original, Vec3 position, Quat rotation, Object* parent) {
    std::unordered_map<const void*, std::shared_ptr<Anchor>> remap;
    std::vector<Component*> copies;

    // Build the copy dormant, so nothing wakes before every field is in place.
    std::function<std::unique_ptr<Object>(Object&)> clone = [&](Object& src) {
        std::unique_ptr<Object> o(newObject(src.name_));
        o->tag_ = src.tag_;
        o->layer_ = src.layer_;
        o->activeSelf_ = src.activeSelf_;
        o->localPos_ = src.localPos_;
        o->localRot_ = src.localRot_;
        o->localScale_ = src.localScale_;
        remap[&src] = o->anchor_;
        for (auto& c : src.components_) {
            if (c->dead_) continue;
            Component* copy = o->attach(std::unique_ptr<Component>(c->class_->create()), *c->class_);
            copy->enabled_ = c->enabled_;
            for (auto& f : c->class_->fields)
                if (!f.isStatic) f.type->copy(f.addr(copy), f.addr(c.get()));
            remap[c.get()] = copy->anchor_;
            copies.push_back(copy);
        }
        for (auto& ch : src.children_)
            if (!ch->dead_) {
                auto chCopy = clone(*ch);
                chCopy->parent_ = o.get();
                o->children_.push_back(std::move(chCopy));
            }
        return o;
    };
    std::unique_ptr<Object> copy = clone(original);

    // References into the original tree now point into the copy.
    for (Component* dst : copies) {
        for (auto& f : dst->class_->fields) {
            if (f.isStatic) continue;
            forEachRef(*f.type, f.addr(dst), [&](void* addr, const TypeDesc& t) {
                auto a = t.getAnchor(addr);
                if (!a || !a->target) return;
                auto it = remap.find(a->target);
                if (it != remap.end()) t.setAnchor(addr, it->second);
            });
        }
    }

    Object* raw = copy.get();
    attach(std::move(copy), parent, parent ? nullptr : active_.get());
    raw->setPosition(position);
    raw->setRotation(rotation);
    bool parentActive = parent ? parent->activeInHierarchy_ : isLiveRoot(*raw);
    if (raw->activeSelf_ && parentActive) activate(*raw);
    return raw;
}

namespace {
void collectActive(Object& o, std::vector<Object*>& out, bool (*pred)(const Object&)) {
    if (!pred(o)) return;
    out.push_back(&o);
    for (int i = 0; i < o.childCount(); ++i) collectActive(*o.child(i), out, pred);
}
}  // namespace

// One of the world's kept lists, empty, for the time of one activation or deactivation.
struct World::SwitchList {
    explicit SwitchList(World& w) : world(w) {
        if (world.switchDepth_ == world.switchLists_.size())
            world.switchLists_.push_back(std::make_unique<std::vector<Object*>>());
        objects = world.switchLists_[world.switchDepth_++].get();
        objects->clear();
    }
    ~SwitchList() {
        objects->clear();
        --world.switchDepth_;
    }
    SwitchList(const SwitchList&) = delete;
    SwitchList& operator=(const SwitchList&) = delete;
    World& world;
    std::vector<Object*>* objects;
};

void World::activate(Object& o) {
    Object* root = &o;
    activateTrees(&root, 1);
}

void World::activateTrees(Object* const* roots, size_t count) {
    // 1. The whole newly active part reads active before the first callback, so a wake
    //    finds the objects after it (by name or tag) and can start routines on them.
    SwitchList list(*this);
    std::vector<Object*>& part = *list.objects;
    for (size_t i = 0; i < count; ++i)
        collectActive(*roots[i], part, [](const Object& x) { return x.activeSelf_ && !x.activeInHierarchy_ && !x.dead_; });
    for (Object* a : part) a->activeInHierarchy_ = true;

    // 2. Wakes and enables in file order. A callback may switch a later object off (it is
    //    skipped), off and on again (it woke inside that call), move or destroy it; the
    //    memory of a destroyed one lasts until the end of the frame.
    for (Object* a : part)
        for (size_t i = 0; i < a->components_.size(); ++i) {
            if (!a->activeInHierarchy_ || a->dead_) break;
            Component* c = a->components_[i].get();
            if (c->dead_) continue;
            if (!c->woken_) {
                c->woken_ = true;
                guarded(*c, "wake", [&] { c->wake(); });
                if (!a->activeInHierarchy_ || a->dead_) break;
            }
            componentEnabledChanged(*c);
        }
}

void World::deactivate(Object& o) {
    SwitchList list(*this);
    std::vector<Object*>& affected = *list.objects;
    collectActive(o, affected, [](const Object& x) { return x.activeInHierarchy(); });
    // Everything reads as inactive before the first disable callback.
    for (Object* a : affected) a->activeInHierarchy_ = false;
    disableComponents(affected);
    // A disable callback may have made some active again (lifted out of the subtree, or
    // switched back on, perhaps starting routines in onEnable): they keep their routines.
    for (Object* a : affected)
        if (!a->activeInHierarchy_)
            for (auto& c : a->components_)
                if (c->liveRoutines_ > 0) stopRoutines(*c);
}

void World::disableComponents(const std::vector<Object*>& objects) {
    for (Object* a : objects)
        for (size_t i = 0; i < a->components_.size(); ++i) {
            Component* c = a->components_[i].get();
            // An earlier disable callback may have made `a` active again (reparented it
            // out, or switched it back on); its components then stay enabled.
            if (c->live_ && !a->activeInHierarchy_) {
                c->live_ = false;
                c->refreshPasses();
                guarded(*c, "onDisable", [&] { c->onDisable(); });
            }
        }
}

void World::componentEnabledChanged(Component& c) {
    bool live = c.enabled_ && c.woken_ && !c.dead_ && c.object_->activeInHierarchy_;
    if (live == c.live_) return;
    c.live_ = live;
    c.refreshPasses();
    if (live) {
        c.liveSince_ = ++enablings_;
        enqueueStart(c);
        guarded(c, "onEnable", [&] { c.onEnable(); });
    } else {
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

void World::enqueueStart(Component& c) {
    if (c.started_ || c.queuedForStart_) return;
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
}

void World::destroy(Object* o) {
    if (!o || o->dead_ || o->marked_) return;
    o->marked_ = true;
    marked_.push_back(o->ref());
}

void World::destroy(Component* c) {
    if (!c || c->dead_) return;
    markedComponents_.push_back(c->ref());
}

void World::destroyNow(Object* o) {
    if (!o || o->dead_) return;
    destroyTree(*o, true);
}

void World::destroyTree(Object& o, bool detach) {
    std::vector<Object*> all;
    collectActive(o, all, [](const Object& x) { return !x.destroyed(); });
    // 1. disable callbacks, with the whole tree already reading inactive
    for (Object* a : all) {
        a->dead_ = true;
        a->activeInHierarchy_ = false;
    }
    disableComponents(all);
    // 2. routines and delayed calls end
    for (Object* a : all)
        for (auto& c : a->components_) endRoutinesAndCalls(*c);
    // 3. destruction callbacks, for those that ever woke
    for (Object* a : all)
        for (size_t i = 0; i < a->components_.size(); ++i) {
            Component* c = a->components_[i].get();
            if (c->woken_ && !c->dead_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
        }
    // 4. every reference reads as absent from now on
    for (Object* a : all) {
        for (auto& c : a->components_) {
            c->dead_ = true;
            c->anchor_->target = nullptr;
            endRoutinesAndCalls(*c);  // started by an onDestroy
        }
        a->anchor_->target = nullptr;
        --objectCount_;
        callSystems("objectDestroyed", [&](System& s) { s.objectDestroyed(*a); });
    }
    listsDirty_ = true;
    if (!detach) return;

    // The memory goes at the end of the frame: pass lists may still point into it.
    auto takeFrom = [&](std::vector<std::unique_ptr<Object>>& v) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == &o) {
                graveyard_.push_back(std::move(*it));
                v.erase(it);
                return;
            }
    };
    if (o.parent_) takeFrom(o.parent_->children_);
    else if (o.kept_) takeFrom(kept_);
    else if (o.scene_) takeFrom(o.scene_->roots_);
}

void World::keepAcrossLoads(Object* o) {
    if (!o || o->dead_ || o->kept_) return;
    if (o->parent_) {
        log("keepAcrossLoads: " + o->path() + " is not a root; only roots can be kept");
        return;
    }
    if (!o->scene_) return;
    auto& roots = o->scene_->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == o) {
            kept_.push_back(std::move(*it));
            roots.erase(it);
            break;
        }
    o->scene_ = nullptr;
    o->kept_ = true;
}

Object* World::find(std::string_view path) const {
    Object* found = nullptr;
    forEachObject([&](Object& o) {
        if (o.activeInHierarchy_ && o.matchesPath(path)) found = &o;
        return found != nullptr;
    });
    return found;
}

Object* World::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    forEachObject([&](Object& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) found = &o;
        return found != nullptr;
    });
    return found;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    forEachObject([&](Object& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

std::vector<Component*> World::componentsOfClass(std::string_view className) const {
    std::vector<Component*> out;
    const ClassInfo* cls = Registry::get().findClass(className);
    if (!cls) return out;
    forEachObject([&](Object& o) {
        for (auto& c : o.components_)
            if (!c->dead_ && cls->isInstance(c.get())) out.push_back(c.get());
    });
    std::sort(out.begin(), out.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    return out;
}

size_t World::routineCount() const {
    size_t n = 0;
    for (auto& r : routines_)
        if (!r->done) ++n;
    return n;
}

// --- delayed calls ---------------------------------------------------------------

int64_t dueTicks(double gameSeconds) {
    constexpr double kMax = 1e12;  // s (about 31,700 years): keeps the µs in range
    if (!(gameSeconds > 0)) return 0;
    return gameSeconds < kMax ? std::llround(gameSeconds * 1e6) : int64_t(kMax * 1e6);
}

namespace {
struct LaterFirst {
    template <class D>
    bool operator()(const D& a, const D& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
}  // namespace

bool World::schedule(Component& c, std::string_view opName, double seconds) {
    const OpInfo* op = c.classInfo().op(opName);
    if (!op || !op->params.empty()) {
        log("invoke: " + c.className() + " on " + c.object().path() + " has no operation \"" +
            std::string(opName) + "\" without arguments; nothing scheduled");
        return false;
    }
    if (c.dead_) return false;
    if (!(seconds > 0)) seconds = 0;
    delayed_.push_back({dueTicks(time_.game + seconds), nextSeq_++, time_.frame, &c, op});
    std::push_heap(delayed_.begin(), delayed_.end(), LaterFirst{});
    ++c.pendingInvokes_;
    return true;
}

void World::cancelScheduled(Component& c, std::string_view op, bool all) {
    auto matches = [&](const Delayed& d) { return d.target == &c && (all || d.op->name == op); };
    size_t before = delayed_.size();
    std::erase_if(delayed_, matches);
    if (delayed_.size() != before) std::make_heap(delayed_.begin(), delayed_.end(), LaterFirst{});
    c.pendingInvokes_ -= int(before - delayed_.size());
    for (auto& d : dueNow_)
        if (d.target && matches(d)) {
            d.target = nullptr;  // taken out of this frame's batch
            --c.pendingInvokes_;
        }
}

bool World::isScheduled(const Component& c, std::string_view op) const {
    for (auto& d : delayed_)
        if (d.target == &c && d.op->name == op) return true;
    for (auto& d : dueNow_)
        if (d.target == &c && d.op->name == op) return true;
    return false;
}

void World::runDelayedCalls() {
    if (time_.scale == 0 || delayed_.empty()) return;
    const int64_t now = dueTicks(time_.game) + kDueToleranceTicks;
    // Take every due call, earliest first; calls made in this frame wait for a later one.
    while (!delayed_.empty() && delayed_.front().due <= now) {
        std::pop_heap(delayed_.begin(), delayed_.end(), LaterFirst{});
        Delayed d = delayed_.back();
        delayed_.pop_back();
        (d.frame >= time_.frame ? heldBack_ : dueNow_).push_back(d);
    }
    for (auto& d : heldBack_) {
        delayed_.push_back(d);
        std::push_heap(delayed_.begin(), delayed_.end(), LaterFirst{});
    }
    heldBack_.clear();

    for (size_t i = 0; i < dueNow_.size(); ++i) {
        Delayed d = dueNow_[i];
        if (!d.target) continue;
        if (time_.scale == 0) {
            // A call before this one froze the game: the rest wait until it resumes.
            for (size_t j = i; j < dueNow_.size(); ++j)
                if (dueNow_[j].target) {
                    delayed_.push_back(dueNow_[j]);
                    std::push_heap(delayed_.begin(), delayed_.end(), LaterFirst{});
                }
            break;
        }
        dueNow_[i].target = nullptr;
        --d.target->pendingInvokes_;
        if (d.target->dead_) continue;
        guarded(*d.target, d.op->name.c_str(), [&] { d.op->call(d.target, nullptr); });
    }
    dueNow_.clear();
}

// --- routines --------------------------------------------------------------------

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
    std::shared_ptr<RoutineState> st = routine.release();
    if (!st) return {};
    if (owner.dead_ || !owner.object_->activeInHierarchy_) {
        log("startRoutine: " + owner.object().path() + " (" + owner.className() +
            ") is inactive; the routine does not start");
        if (st->handle) st->handle.destroy();
        st->handle = nullptr;
        st->done = true;
        return RoutineHandle(st);
    }
    if (st->definer && st->definer->dead_) {
        log("startRoutine: " + st->definer->object().path() + " (" + st->definer->className() +
            ") is destroyed; the routine does not start");
        st->handle.destroy();
        st->handle = nullptr;
        st->done = true;
        return RoutineHandle(st);
    }
    st->world = this;
    st->owner = &owner;
    st->startOrder = nextSeq_++;
    ++owner.liveRoutines_;
    if (st->definer == &owner) st->definer = nullptr;  // one component: the owner's count
    if (st->definer) ++st->definer->definedRoutines_;
    routines_.push_back(st);
    resumeRoutineStep(*st);  // the first step runs at the start call
    return RoutineHandle(st);
}

void World::resumeRoutineStep(RoutineState& r) {
    r.running = true;
    r.wait = RoutineState::Wait::None;
    r.until = nullptr;
    r.awaited.reset();
    r.handle.resume();
    r.running = false;
    if (r.killed || r.handle.done()) finishRoutine(r);
}

void World::finishRoutine(RoutineState& r) {
    if (r.done) return;
    r.done = true;
    if (r.handle) {
        r.handle.destroy();
        r.handle = nullptr;
    }
    if (r.owner) --r.owner->liveRoutines_;
    if (r.definer) --r.definer->definedRoutines_;
    routinesDirty_ = true;
}

template <class Match>
void World::endRoutinesWhere(Match&& match) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& r = *routines_[i];
        if (r.done || !match(r)) continue;
        // A routine inside its own step runs on to its next wait, then ends; the memory
        // of a destroyed component lasts until the end of the frame.
        if (r.running) r.killed = true;
        else finishRoutine(r);
    }
}

void World::stopRoutines(Component& owner, const RoutineState* only) {
    if (owner.liveRoutines_ == 0) return;
    endRoutinesWhere([&](const RoutineState& r) { return r.owner == &owner && (!only || only == &r); });
}

void World::endRoutinesAndCalls(Component& c) {
    if (c.liveRoutines_ > 0 || c.definedRoutines_ > 0)
        endRoutinesWhere([&](const RoutineState& r) { return r.owner == &c || r.definer == &c; });
    if (c.pendingInvokes_ > 0) cancelScheduled(c, {}, true);
}

void World::runRoutines() {
    // Routines started during this step are past `n` and wait for the next frame.
    size_t n = routines_.size();
    const int64_t now = dueTicks(time_.game) + kDueToleranceTicks;
    for (size_t i = 0; i < n; ++i) {
        if (time_.scale == 0) return;
        RoutineState& r = *routines_[i];
        if (r.done || r.running || r.waitFrame >= time_.frame) continue;
        bool over = false;
        switch (r.wait) {
            case RoutineState::Wait::None:
            case RoutineState::Wait::Frame: over = true; break;
            case RoutineState::Wait::Seconds: over = r.due <= now; break;
            case RoutineState::Wait::Until: {
                // A condition that throws (an absent reference) ends its routine with a
                // log line, as a throw in the routine's own body does.
                bool threw = true;
                guarded(*r.owner, "waitUntil", [&] {
                    over = r.until && r.until();
                    threw = false;
                });
                if (threw) {
                    finishRoutine(r);
                    continue;
                }
                break;
            }
            case RoutineState::Wait::Routine: over = !r.awaited || r.awaited->done; break;
        }
        if (over && !r.done) resumeRoutineStep(r);  // a condition may have ended it
    }
}

// --- passes ------------------------------------------------------------------------

void World::startPass() {
    if (startQueue_.empty()) return;
    startBatch_.swap(startQueue_);
    // Only those eligible now; anything that becomes eligible during the pass (even
    // again, after a disable) waits for the next frame's.
    const uint64_t passBegins = enablings_;
    std::erase_if(startBatch_, [](Component* c) {
        if (c->live_ && !c->started_ && !c->dead_) return false;
        c->queuedForStart_ = false;
        return true;
    });
    std::sort(startBatch_.begin(), startBatch_.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    for (size_t i = 0; i < startBatch_.size(); ++i) {
        Component* c = startBatch_[i];
        c->queuedForStart_ = false;
        if (!c->live_ || c->started_ || c->dead_) continue;
        if (c->liveSince_ > passBegins) {
            enqueueStart(*c);
            continue;
        }
        c->started_ = true;
        c->refreshPasses();
        guarded(*c, "start", [&] { c->start(); });
    }
    startBatch_.clear();
}

void World::updatePass() {
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (c->passes_ & Component::kUpdate)
            guarded(*c, "update", [&] { c->update(); });
    }
}

void World::latePass() {
    for (size_t i = 0; i < laters_.size(); ++i) {
        Component* c = laters_[i];
        if (c->passes_ & Component::kLate)
            guarded(*c, "lateUpdate", [&] { c->lateUpdate(); });
    }
}

void World::guiPass() {
    for (size_t i = 0; i < guis_.size(); ++i) {
        Component* c = guis_[i];
        if (c->passes_ & Component::kGui) guarded(*c, "onGui", [&] { c->onGui(); });
    }
}

void World::compactLists() {
    auto drop = [](std::vector<Component*>& v, uint8_t bit) {
        std::erase_if(v, [bit](Component* c) { return c->dead_ || !(c->callbacks_ & bit); });
    };
    drop(updaters_, Component::kUpdate);
    drop(laters_, Component::kLate);
    drop(guis_, Component::kGui);
    std::erase_if(startQueue_, [](Component* c) { return c->dead_; });
    if (routinesDirty_) {
        std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->done; });
        routinesDirty_ = false;
    }
    listsDirty_ = false;
}

// --- the frame -----------------------------------------------------------------------

void World::step(double frameDelta) {
    gCurrent = this;
    inFrame_ = true;

    // 1. begin: advance time
    ++time_.frame;
    time_.unscaledDelta = float(frameDelta);
    time_.delta = float(frameDelta * time_.scale);
    time_.game += frameDelta * time_.scale;
    time_.unscaled += frameDelta;

    // 2. start pass
    startPass();

    // 3. input: window events or script steps, then background results
    if (input_) input_();
    callSystems("input", [&](System& s) { s.input(*this); });
    deliverAsyncLoads();

    // 4. every-frame pass
    updatePass();

    // 5. delayed calls; 6. routines (both stop once the scale drops to 0)
    runDelayedCalls();
    runRoutines();

    // 7. platform motion, by the game delta unless the game froze during the frame.
    // Read afresh for each service: a clip event that pauses the game stops the
    // tweens and effects that move after the animation in this same step.
    auto gameDelta = [this] { return time_.scale == 0 ? 0.0f : time_.delta; };
    callSystems("motion", [&](System& s) { s.motion(*this, gameDelta()); });

    // 8. late pass
    latePass();

    // 9. physics
    callSystems("physics", [&](System& s) { s.physics(*this, gameDelta()); });

    // 10. GUI pass, then the services that collect its draws
    guiPass();
    callSystems("afterGui", [&](System& s) { s.afterGui(*this); });

    // 11. render
    callSystems("render", [&](System& s) { s.render(*this); });

    // 12. end of frame: deferred destruction, then a pending scene switch
    endOfFrame();
    inFrame_ = false;
    if (endOfFrame_) endOfFrame_();
}

void World::destroyMarked() {
    // A destruction callback here may mark more (a component, an object): they go in
    // this same pass, until nothing is left.
    while (!markedComponents_.empty() || !marked_.empty()) {
        for (size_t i = 0; i < markedComponents_.size(); ++i) {
            Component* c = markedComponents_[i].get();
            if (!c || c->dead_) continue;
            if (c->live_) {
                c->live_ = false;
                c->refreshPasses();
                guarded(*c, "onDisable", [&] { c->onDisable(); });
            }
            endRoutinesAndCalls(*c);
            // Dead before its destruction callback: there it can start no routine and schedule
            // no call that would outlive it, and a destroyNow of its own object (from here or
            // from its onDisable above) does not call it a second time.
            bool callDestroy = c->woken_ && !c->dead_;
            c->dead_ = true;
            if (callDestroy) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            c->anchor_->target = nullptr;
            auto& comps = c->object_->components_;
            for (auto it = comps.begin(); it != comps.end(); ++it)
                if (it->get() == c) {
                    deadComponents_.push_back(std::move(*it));
                    comps.erase(it);
                    break;
                }
            listsDirty_ = true;
        }
        markedComponents_.clear();
        for (size_t i = 0; i < marked_.size(); ++i)
            if (Object* o = marked_[i].get()) destroyTree(*o, true);
        marked_.clear();
    }
}

void World::endOfFrame() {
    destroyMarked();
    if (pendingScene_ >= 0) {
        carryOutSceneSwitch();
        // The new scene's wakes may mark objects (a duplicate singleton's own): they go
        // at the end of this frame too, before they ever start.
        destroyMarked();
    }

    if (listsDirty_ || routinesDirty_) compactLists();
    graveyard_.clear();
    deadComponents_.clear();
}

// --- scenes --------------------------------------------------------------------------

void World::loadScene(std::string_view name) {
    int index = source_ ? source_->sceneIndex(name) : -1;
    if (index < 0) {
        log("loadScene: no scene \"" + std::string(name) + "\" in the build list");
        return;
    }
    requestSwitch(index, nullptr);
}

void World::loadScene(int index) {
    if (!source_ || index < 0 || index >= source_->sceneCount()) {
        log("loadScene: no scene with build index " + std::to_string(index));
        return;
    }
    requestSwitch(index, nullptr);
}

void World::requestSwitch(int index, const std::shared_ptr<AsyncLoad>& by) {
    // The last request of a frame wins; a background load it overtakes says so.
    if (pendingAsync_ && pendingAsync_ != by) pendingAsync_->superseded = true;
    pendingAsync_ = by;
    pendingScene_ = index;
}

void World::reloadScene() { loadScene(active_->index_); }

std::shared_ptr<AsyncLoad> World::loadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneIndex = source_ ? source_->sceneIndex(name) : -1;
    load->requestedFrame = time_.frame;
    if (load->sceneIndex < 0) {
        log("loadSceneAsync: no scene \"" + std::string(name) + "\" in the build list");
        return load;  // never done
    }
    asyncLoads_.push_back(load);
    return load;
}

void World::deliverAsyncLoads() {
    for (size_t i = 0; i < asyncLoads_.size();) {
        auto& l = asyncLoads_[i];
        if (l->requestedFrame < time_.frame) {
            l->done = true;
            requestSwitch(l->sceneIndex, l);
            asyncLoads_.erase(asyncLoads_.begin() + ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

bool World::buildScene(int index, std::vector<std::string>& errors) {
    if (!source_) {
        errors.push_back("no scene source");
        return false;
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = source_->sceneName(index);
    scene->index_ = index;
    scene->building_ = true;
    if (!source_->build(index, *this, *scene, errors)) {
        // Nothing of it ever woke: it goes without callbacks. The pass lists already name
        // its components, so the memory waits for the next compaction.
        for (auto& root : scene->roots_) {
            destroyTree(*root, false);
            graveyard_.push_back(std::move(root));
        }
        return false;
    }

    // The old scene goes first: disable, destruction, routines and calls end.
    unloadScene();

    scene->building_ = false;
    active_ = std::move(scene);
    if (trace_) trace_->event("scene", {{"name", JsonValue::string(active_->name_)}});
    // Every initially active object wakes, in file order, before any start, with the
    // whole scene already reading active.
    std::vector<Object*> roots;
    roots.reserve(active_->roots_.size());
    for (auto& r : active_->roots_) roots.push_back(r.get());
    activateTrees(roots.data(), roots.size());
    callSystems("sceneLoaded", [&](System& s) { s.sceneLoaded(*this, *active_); });
    return true;
}

void World::unloadScene() {
    if (!active_) return;
    // The old scene stays the active one until its objects are gone: their callbacks
    // may make objects or read the scene, and what they make goes with it.
    Scene& old = *active_;
    if (old.index_ >= 0) callSystems("sceneUnloading", [&](System& s) { s.sceneUnloading(*this, old); });
    for (size_t i = 0; i < old.roots_.size(); ++i) destroyTree(*old.roots_[i], false);
    for (auto& r : old.roots_) graveyard_.push_back(std::move(r));
    old.roots_.clear();
    active_.reset();
    // Pending background loads stay: they are done in a later frame.
}

bool World::loadSceneNow(int index, std::vector<std::string>& errors) {
    if (!source_ || index < 0 || index >= source_->sceneCount()) {
        errors.push_back("no scene with build index " + std::to_string(index));
        return false;
    }
    gCurrent = this;
    bool ok = buildScene(index, errors);
    destroyMarked();  // duplicates its wakes marked, before they start
    if (!inFrame_) {
        compactLists();
        graveyard_.clear();
    }
    return ok;
}

void World::carryOutSceneSwitch() {
    int index = pendingScene_;
    pendingScene_ = -1;
    pendingAsync_.reset();
    std::vector<std::string> errors;
    if (!buildScene(index, errors)) {
        // A broken scene never half-loads: the current one stays.
        log("scene \"" + source_->sceneName(index) + "\" not loaded: " + std::to_string(errors.size()) + " content error(s)");
        for (auto& e : errors) {
            log(e);
            loadErrors_.push_back(e);
        }
    }
}

void World::reportThrow(Component& c, const char* what) {
    try {
        throw;
    } catch (const std::exception& e) {
        log(c.object().path() + " (" + c.className() + ") " + what + ": " + e.what());
    } catch (...) {
        log(c.object().path() + " (" + c.className() + ") " + what + ": unknown exception");
    }
}

// --- store, log, application ---------------------------------------------------------

void World::setStore(std::unique_ptr<Store> store) { store_ = std::move(store); }

void World::setInt(std::string_view key, int value) {
    store_->setInt(key, value);
    if (trace_) trace_->event("store", {{"key", JsonValue::string(std::string(key))}, {"value", JsonValue::integer(value)}});
}

void World::log(std::string_view text) {
    // Log lines carry names and links from content: printed as one harmless line.
    if (logToStderr_) std::fprintf(stderr, "%s\n", printableLine(text).c_str());
    if (trace_) trace_->event("log", {{"text", JsonValue::string(std::string(text))}});
}

void World::requestQuit() {
    if (quit_) return;
    quit_ = true;
    if (trace_) trace_->event("quit");
}

namespace {
UrlHook& installedUrlHook() {
    static UrlHook hook;
    return hook;
}
}  // namespace

bool installUrlHook(UrlHook hook) {
    installedUrlHook() = hook;
    return true;
}

const UrlHook& urlHook() { return installedUrlHook(); }

void World::openUrl(std::string_view url) {
    std::string why = "no link check is installed";
    UrlCheck check = urlHook().check;
    if (!check || !check(url, why)) {
        log("openUrl: refused " + quoted(url) + ": " + why);
        return;
    }
    if (trace_) trace_->event("url", {{"url", JsonValue::string(std::string(url))}});
    if (!urlOpener_) {
        log("openUrl: " + std::string(url) + " (not opened: no window)");
        return;
    }
    std::string error;
    if (urlOpener_(url, error)) log("openUrl: " + std::string(url));
    else log("openUrl: " + std::string(url) + " could not be opened: " + error);
}

void World::traceSound(std::string_view clip, std::string_view source) {
    if (trace_)
        trace_->event("sound", {{"clip", JsonValue::string(std::string(clip))}, {"source", JsonValue::string(std::string(source))}});
}

}  // namespace ph
