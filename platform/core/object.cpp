/*
 * Implements the tree of scene objects: ownership and reparenting, lookups by name or path,
 * transforms composed through the parent chain, and attaching components. Parents own their
 * children and objects own their components, while parent pointers and anchors only point back.
 * setActive and setParent work out whether the active state changes and leave the switch itself to
 * the world. Dead children and components can still be in the lists, so the searches by name or
 * class skip them.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace ph {

const std::shared_ptr<Anchor>& anchorOf(const Object* o) { return o->anchor(); }
const std::shared_ptr<Anchor>& anchorOf(const Component* c) { return c->anchor(); }

void throwMissingReference(const std::type_info& type) {
    MissingReference e;
    e.message = "a reference to " + demangledName(type.name()) + " is not set or its target was destroyed";
    throw e;
}

Object::Object(World& world, std::string name)
    : world_(&world), name_(std::move(name)), anchor_(std::make_shared<Anchor>()) {
    // The anchor is shared, so whoever holds it can outlive the object and find the target null
    // once the destructor has run.
    anchor_->target = this;
}

Object::~Object() {
    anchor_->target = nullptr;
    // Cleared before the component list is freed, so no anchor points at a component while it is
    // being destroyed.
    for (auto& c : components_) c->anchor_->target = nullptr;
}

bool Object::isDeadComponent(const Component* c) { return c->dead_; }

void Object::markMoved() {
    // Once movedFor_ equals the world's watch mask, further moves cost only this comparison.
    if (movedFor_ != world_->moveWatchMask_) world_->markMoved(*this);
}

void Object::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        world_->log("setLayer: layer " + std::to_string(layer) + " of " + path() +
                    " is outside 0..31; left at " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

std::string Object::path() const {
    std::string p = name_;
    for (Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Scene* Object::scene() const {
    const Object* r = this;
    while (r->parent_) r = r->parent_;
    // Only the root's scene_ counts; setParent clears it on an object that gets a parent.
    return r->scene_;
}

Object* Object::root() {
    Object* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active || dead_) return;
    activeSelf_ = active;
    // A root has no parent flag to read, so the world says whether it is live. Under an inactive
    // parent only activeSelf_ changes, and neither world call is made.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : world_->isLiveRoot(*this);
    if (active && parentActive) world_->activate(*this);
    else if (!active && activeInHierarchy_) world_->deactivate(*this);
}

void Object::setParent(Object* parent, bool keepWorld) {
    if (parent == parent_ || dead_) return;
    if (parent && parent->dead_) {
        // It would be freed with a parent in the middle of its destruction.
        world_->log("setParent: " + parent->path() + " is being destroyed; " + path() + " not moved");
        return;
    }
    // Moving Room under Room/Desk would make Room own itself through Desk, so the walk up from the
    // new parent looks for this object.
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) {
            world_->log("setParent: " + parent->path() + " is inside " + path() + "; not moved");
            return;
        }
    // Read before any link changes, because both are composed through the old parent chain.
    Vec3 pos = position();
    Quat rot = rotation();
    bool wasActive = activeInHierarchy_;

    // Take the owning pointer out of wherever it lives now.
    std::unique_ptr<Object> self;
    // The pointer is moved into self before the erase; erasing it while it still owned this object
    // would destroy the object inside its own method.
    auto takeFrom = [&](std::vector<std::unique_ptr<Object>>& v) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                v.erase(it);
                return true;
            }
        return false;
    };
    // Must come before parent_ changes, since scene() climbs to the old root.
    Scene* oldScene = scene();
    if (parent_) takeFrom(parent_->children_);
    else if (kept_) takeFrom(world_->kept_);
    else if (scene_) takeFrom(scene_->roots_);
    if (!self) return;  // not attached anywhere: nothing to move

    parent_ = parent;
    kept_ = false;
    scene_ = nullptr;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        scene_ = oldScene ? oldScene : world_->activeScene();
        if (scene_) scene_->roots_.push_back(std::move(self));
    }
    // Only position and rotation are kept. The local scale stays as it is, so an unscaled object
    // put under a parent of scale 2 doubles in size.
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
    }
    markMoved();  // its world transform follows the new parent either way
    // Compared with the state before the move, so going from one active parent to another neither
    // activates nor deactivates.
    bool nowActive = activeSelf_ && (parent ? parent->activeInHierarchy_ : world_->isLiveRoot(*this));
    if (nowActive && !wasActive) world_->activate(*this);
    else if (!nowActive && wasActive) world_->deactivate(*this);
    notifyParentChanged();
}

void Object::notifyParentChanged() {
    // By index: a callback may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        // A raw pointer stays good if the callback makes the vector reallocate; a reference to the
        // element would not.
        Component* c = components_[i].get();
        if (!isDeadComponent(c)) world_->guarded(*c, "onParentChanged", [&] { c->onParentChanged(); });
    }
    for (size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->dead_) children_[i]->notifyParentChanged();
}

Object* Object::child(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)].get();
}

// Takes the first living child that matches each segment and does not backtrack: with two children
// named Desk, "Desk/Lamp" looks only in the first.
Object* Object::findChild(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : at->children_)
            if (!c->dead_ && c->name_ == seg) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still at this object means the path was empty, which finds nothing.
    return const_cast<Object*>(at == this ? nullptr : at);
}

// Compares from the last segment upwards, so "Desk/Lamp" matches Room/Desk/Lamp. "/Desk/Lamp" does
// not, because Desk still has a parent.
bool Object::matchesPath(std::string_view path) const {
    bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    const Object* at = this;
    for (;;) {
        size_t slash = path.rfind('/');
        std::string_view seg = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!at || at->name_ != seg) return false;
        if (slash == std::string_view::npos) break;
        path = path.substr(0, slash);
        at = at->parent_;
    }
    return !anchored || !at->parent_;
}

std::vector<Object*> Object::childrenNamed(std::string_view name) const {
    std::vector<Object*> out;
    for (auto& c : children_)
        if (!c->dead_ && c->name_ == name) out.push_back(c.get());
    return out;
}

// --- transform ---------------------------------------------------------------

Vec3 Object::transformPoint(Vec3 p) const {
    // Scale acts first, then rotation, then the offset: unrotated, with scale 2 and position (1,
    // 0, 0), the point (3, 0, 0) becomes (7, 0, 0).
    Vec3 inParent = localPos_ + localRot_ * (localScale_ * p);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Object::inverseTransformPoint(Vec3 w) const {
    // Undoes the levels in the opposite order to transformPoint, outermost ancestor first.
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(w) : w;
    Vec3 s = localScale_;
    Vec3 unrotated = localRot_.inverse() * (inParent - localPos_);
    // A zero scale flattens its axis, so the original coordinate is lost; 0 stands in and avoids
    // the division.
    return {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
            s.z != 0 ? unrotated.z / s.z : 0};
}

Vec3 Object::position() const { return parent_ ? parent_->transformPoint(localPos_) : localPos_; }

void Object::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

Quat Object::rotation() const { return parent_ ? parent_->rotation() * localRot_ : localRot_; }

// rotation() puts the parent on the left, so its inverse must go on the left to solve for the
// local part.
void Object::setRotation(Quat q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

// Multiplies axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child yawed 90
// degrees still reports x = 2, though the stretch runs along its z.
Vec3 Object::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Object::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (length(d) < 1e-6f) return;
    setRotation(Quat::lookRotation(d, up));
}

void Object::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRot_ * q);
    else setRotation(q * rotation());
}

// --- components --------------------------------------------------------------

Component* Object::addComponent(const ClassInfo& cls) {
    PH_ASSERT(!cls.isAbstract(), "addComponent: the class is abstract; add one of its derived classes");
    return attach(std::unique_ptr<Component>(cls.create()), cls);
}

Component* Object::attach(std::unique_ptr<Component> c, const ClassInfo& cls) {
    Component* raw = c.get();
    // Owner, class and anchor are set before the world or wake() sees the component.
    raw->object_ = this;
    raw->class_ = &cls;
    raw->anchor_ = std::make_shared<Anchor>();
    raw->anchor_->target = raw;
    components_.push_back(std::move(c));
    world_->registerComponent(*raw);
    if (dead_) {
        // Added to an object in the middle of its destruction: it goes with the object.
        raw->dead_ = true;
        raw->anchor_->target = nullptr;
        world_->listsDirty_ = true;
        return raw;
    }
    if (activeInHierarchy_) {
        raw->woken_ = true;
        world_->guarded(*raw, "wake", [&] { raw->wake(); });
        world_->componentEnabledChanged(*raw);
    }
    return raw;
}

Component* Object::getComponentByClass(std::string_view className) const {
    const ClassInfo* cls = Registry::get().findClass(className);
    // An unknown class name gives null, the same answer as having no such component.
    if (!cls) return nullptr;
    for (auto& c : components_)
        if (!c->dead_ && cls->isInstance(c.get())) return c.get();
    return nullptr;
}

}  // namespace ph
