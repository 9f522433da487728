#pragma once
// The scene-file loader in two halves. A plan reads a scene (or prefab) file, expands
// its prefab instances and checks everything, building nothing; a plan without errors
// then builds into a scene in one go. docs/scene-format.md describes the files.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/json.h"
#include "platform/core/math.h"
#include "platform/content/scene_check.h"

namespace ph {

class Component;
class Scene;
class World;
struct ClassInfo;
struct FieldInfo;

// The content errors of one check, each "FILE:LINE: OBJECT/PATH: problem".
class ErrorList {
public:
    // `seen` (optional) is shared by the checks of one report: a fault inside a prefab
    // file is listed once, not once per instance.
    explicit ErrorList(std::unordered_set<std::string>* seen = nullptr) : seen_(seen) {}

    void add(const std::string& file, int line, std::string_view path, std::string_view problem,
             bool inPrefabFile = false);
    bool empty() const { return errors_.empty(); }
    // Every fault added, the ones listed before included: whether a check failed.
    size_t faults() const { return faults_; }
    // Grouped by file (in the order first met), each file's lines in line order.
    void appendTo(std::vector<std::string>& out) const;

private:
    struct Entry {
        int file;
        int line;
        std::string text;
    };
    std::vector<Entry> errors_;
    std::vector<std::string> files_;
    std::unordered_set<std::string> ownSeen_;
    std::unordered_set<std::string>* seen_;
    size_t faults_ = 0;
};

// A prefab file as read for one operation.
struct PrefabDoc {
    std::string file;     // as messages name it: "content/prefabs/Door.json"
    JsonValue root;       // the object tree, when `error` is empty
    std::string error;    // why it could not be read (a syntax error, a missing file)
    int errorLine = 0;
};

// What a plan needs from the content around it.
class SceneLibrary {
public:
    virtual ~SceneLibrary() = default;
    virtual const PrefabDoc* prefab(std::string_view name) = 0;  // null: no such prefab
    virtual std::vector<std::string> prefabNames() const = 0;
    virtual const Asset* asset(std::string_view name, AssetKind kind, std::string& error) = 0;
    virtual const LayerTable& layers() const = 0;
    // A detached instance of `cls`, used to ask which reference fields it fits and
    // as scratch storage while values are checked. Never woken, never attached.
    virtual Component* prototype(const ClassInfo& cls) = 0;
};

// Where a value was written: paths in it resolve against the file's own roots.
struct PlanScope {
    std::string file;
    bool prefabFile = false;
    int base = -1;        // prefab files: the node of the instance root; scenes: -1
    std::string prefab;   // prefab files: its name, for messages
};

struct PlanAssign {
    const FieldInfo* field;
    const JsonValue* value;
    int scope;
};

struct PlanComponent {
    const ClassInfo* cls = nullptr;
    bool enabled = true;
    int line = 0;   // of its entry in the components list
    int scope = 0;  // where that entry is written
    std::vector<PlanAssign> assigns;  // file order; a prefab override replaces in place
};

struct PlanNode {
    std::string name;
    std::string path;  // from the scene's roots: "Canvas/Panel/Bar"
    int parent = -1;
    std::vector<int> children;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;                 // m, relative to the parent
    Vec3 rotation;                 // Euler degrees, relative to the parent
    Vec3 scale{1, 1, 1};
    std::vector<PlanComponent> components;
    bool opaque = false;  // an instance of a prefab that could not be read
};

struct ScenePlan {
    JsonValue document;            // the scene file; plan values point into it
    std::vector<PlanScope> scopes;
    std::vector<PlanNode> nodes;   // depth first in file order: the creation order
    std::vector<int> roots;
    struct PathEntry {
        int node;
        int count;  // > 1: several objects share the path
    };
    std::unordered_map<std::string, PathEntry> paths;
};

// Reads, expands and checks a scene file. True when it has no errors.
bool planScene(const std::string& file, std::string_view text, SceneLibrary& lib, ScenePlan& plan,
               ErrorList& errors);
// Checks one prefab file on its own: the instance a scene would get without overrides.
bool planPrefab(std::string_view name, SceneLibrary& lib, ScenePlan& plan, ErrorList& errors);
// Builds a plan without errors into `scene` (dormant objects, as World::createObject
// makes them while a scene builds), in creation order, then sets every field.
bool buildPlan(const ScenePlan& plan, World& world, Scene& scene, SceneLibrary& lib, ErrorList& errors);

}  // namespace ph
