#pragma once
// Content checks that a class registers beside itself, for what the type of a field
// cannot say: a range, a field that must be set, a reference that must name an object
// with a certain component, an operation a binding names.
//
//   class Ladder : public Component {
//   public:
//       float height = 2;  // m, > 0
//       ObjectRef top;     // required
//       void checkContent(ClassCheck& check) const {
//           if (height <= 0) check.fail("height", "must be above 0, got " + std::to_string(height));
//           if (!check.target("top")) check.fail("top", "is required: the object the ladder leads to");
//       }
//   };
//   PH_COMPONENT(Ladder, PH_FIELD(height), PH_FIELD(top), PH_CHECK(checkContent));
//
// The content checker calls it for every placed component of the class (and of the
// classes that name it with PH_BASE), once all values of the file have passed their
// type checks and before anything is built, so `prankhouse check` lists its failures
// and a scene with one builds nothing. It runs on a detached instance that holds that
// component's values, the class's defaults where the file writes none: `this` has no
// object and no world (use check.object()), and its references read none (use
// check.target()). A failure reads like any content error,
//
//   content/scenes/House.json:40: Hall/Ladder: Ladder.height: must be above 0, got -1
//
// naming the line of the value (of the component when the file does not write it).
//
// A check may read what the file gives another component as well (a body that must
// not be kinematic): valuesOf(object, index) is a detached instance of it, like `this`.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

class Component;
class LayerTable;
struct ClassInfo;
struct ScenePlan;

// An object as the file places it (before anything is built); false when there is none.
class PlacedObject {
public:
    PlacedObject() = default;
    PlacedObject(const ScenePlan* plan, int node) : plan_(plan), node_(node) {}

    explicit operator bool() const { return plan_ && node_ >= 0; }
    bool operator==(const PlacedObject& o) const { return plan_ == o.plan_ && node_ == o.node_; }

    const std::string& name() const;
    const std::string& path() const;  // from the scene's roots: "Canvas/Panel"
    const std::string& tag() const;
    int layer() const;
    bool activeSelf() const;
    PlacedObject parent() const;
    int childCount() const;
    PlacedObject child(int index) const;
    // Its place in the file, depth first: the creation order, which the start pass
    // follows. Only comparable between objects of one file.
    int fileOrder() const { return node_; }

    int componentCount() const;
    const ClassInfo& componentClass(int index) const;
    bool componentEnabled(int index) const;
    // The first component of `cls` or of a class derived from it (PH_BASE); -1 for none.
    int findComponent(const ClassInfo& cls) const;

private:
    friend class ClassCheck;
    const ScenePlan* plan_ = nullptr;
    int node_ = -1;
};

// What a reference value names in the file.
struct PlacedTarget {
    PlacedObject object;  // none: null, left out, or a path already reported as wrong
    int component = -1;   // written "Path#Class": that component of the object
    explicit operator bool() const { return bool(object); }
};

class ClassCheck {
public:
    // How the checker reaches the file; made by it, one per checked component.
    struct Site {
        const ScenePlan* plan = nullptr;
        int node = -1;
        int component = -1;  // index in the node's components
        const LayerTable* layers = nullptr;
        // A reference string written in `scope`, resolved as the file's own are.
        std::function<PlacedTarget(int scope, std::string_view text)> resolve;
        // One content error at a line of the file of `scope`.
        std::function<void(int scope, int line, std::string problem)> report;
        // A detached instance holding the values of component `component` of `node`,
        // kept by the planner for the whole plan (checks share it); null when those
        // values failed their own checks.
        std::function<const Component*(int node, int component)> values;
    };
    explicit ClassCheck(Site site);
    ~ClassCheck();
    ClassCheck(const ClassCheck&) = delete;
    ClassCheck& operator=(const ClassCheck&) = delete;

    // The object this component is placed on, and its class as placed (maybe derived
    // from the class whose check runs).
    PlacedObject object() const;
    const ClassInfo& placedClass() const;
    // Its index among its object's components, in the order the file writes them.
    int componentIndex() const { return site_.component; }
    // The object at a path from the scene's roots ("Canvas/Panel"); none when there is none.
    PlacedObject find(std::string_view path) const;
    // Every placed object with a component of `cls` (or derived from it), in file order.
    std::vector<PlacedObject> objectsWith(const ClassInfo& cls) const;
    // Every placed object with that tag (exact, case-sensitive), active or not, in file
    // order: for classes that find their targets by tag when the game runs.
    std::vector<PlacedObject> objectsTagged(std::string_view tag) const;
    const LayerTable& layers() const;
    // The whole placed scene (scene_file.h): for a check that needs more than the
    // objects' names and classes, such as where the colliders stand.
    const ScenePlan& plan() const { return *site_.plan; }
    // What the file gives the component at `index` of `o` (PlacedObject::findComponent),
    // the class's defaults where it writes none, references none; null when there is no
    // such component or its values failed their own checks (already reported). Lives
    // at least as long as this check.
    const Component* valuesOf(PlacedObject o, int index);

    // `where` names a field, or a value inside one: "door", "targets[2]", "links[0].to".
    // Whether the file writes it (else the value is the class's default).
    bool written(std::string_view where) const;
    // What a reference written there names.
    PlacedTarget target(std::string_view where) const;

    // "Class.where: problem" at the line of that value; "Class: problem" for the
    // component as a whole.
    void fail(std::string_view where, std::string_view problem);
    void fail(std::string_view problem);
    int failures() const { return failures_; }

private:
    struct Found {
        const void* value = nullptr;  // the JsonValue written there, or null
        int line = 0;                 // of it, or of the nearest part written
        int scope = -1;
    };
    Found locate(std::string_view where) const;

    Site site_;
    int failures_ = 0;
};

}  // namespace ph
