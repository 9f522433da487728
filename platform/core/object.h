#pragma once
// A scene object: a node of the scene graph carrying components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace ph {

class World;
class Scene;
struct ClassInfo;

enum class Space { Self, World };

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // --- identity --------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }  // exact, case-sensitive
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31
    // "Root/Child/Grandchild"
    std::string path() const;
    World& world() const { return *world_; }
    Scene* scene() const;  // null for kept objects
    uint64_t creationOrder() const { return order_; }

    // --- activity --------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Immediate: components get their wake, enable or disable calls inside this call.
    void setActive(bool active);
    bool destroyed() const { return dead_; }
    bool markedForDestruction() const { return marked_; }

    // --- hierarchy -------------------------------------------------------
    Object* parent() const { return parent_; }
    // Moves this object under `parent` (null: a root of its scene). With keepWorld the
    // world position and rotation stay as they are.
    void setParent(Object* parent, bool keepWorld = true);
    int childCount() const { return int(children_.size()); }
    Object* child(int index) const;  // null when out of range
    // By name or path ("SoundButton/Button"), inactive children included.
    Object* findChild(std::string_view path) const;
    std::vector<Object*> childrenNamed(std::string_view name) const;
    // Whether "A/B/C" names this object: its name, then its parents' names upward;
    // "/A/B/C" also asks that A be a root. Allocation-free: searches run it per object.
    bool matchesPath(std::string_view path) const;
    Object* root();

    // --- transform -------------------------------------------------------
    // Every setter here and setParent mark the object moved for the services that
    // watch moves (World::watchMoves); reads are always current.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) {
        localPos_ = p;
        markMoved();
    }
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(Quat q) {
        localRot_ = q;
        markMoved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        markMoved();
    }
    Vec3 localEulerAngles() const { return localRot_.eulerDegrees(); }
    void setLocalEulerAngles(Vec3 d) { setLocalRotation(Quat::euler(d)); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerDegrees(); }
    void setEulerAngles(Vec3 d) { setRotation(Quat::euler(d)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    void lookAt(Vec3 target, Vec3 up = {0, 1, 0});
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);

    // --- components ------------------------------------------------------
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDeadComponent(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDeadComponent(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // A new component of a registered class. On an active object it wakes (and, if
    // enabled, is enabled) inside this call.
    template <class T>
    T* addComponent();
    Component* addComponent(const ClassInfo& cls);
    int componentCount() const { return int(components_.size()); }
    Component* component(int index) const { return components_[size_t(index)].get(); }
    // A component of the class with this registered name (or a subclass of it).
    Component* getComponentByClass(std::string_view className) const;

    ObjectRef ref() { return ObjectRef(this); }
    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

private:
    friend class World;
    friend class Component;
    friend class Scene;
    explicit Object(World& world, std::string name);
    static bool isDeadComponent(const Component* c);
    void markMoved();
    void notifyParentChanged();  // this subtree's components, after a setParent
    Component* attach(std::unique_ptr<Component> c, const ClassInfo& cls);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint64_t order_ = 0;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the scene activates it
    bool dead_ = false;
    bool marked_ = false;      // destroy() at the end of the frame
    bool kept_ = false;        // survives scene loads
    Scene* scene_ = nullptr;   // owning scene of a root; children ask their root

    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPos_;
    Quat localRot_;
    Vec3 localScale_{1, 1, 1};
    uint8_t movedFor_ = 0;  // the move channels this object is marked on

    std::shared_ptr<Anchor> anchor_;
};

template <class C>
Component* componentOn(Object* o) {
    return o ? o->getComponent<C>() : nullptr;
}

}  // namespace ph
