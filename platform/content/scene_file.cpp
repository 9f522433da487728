/*
 * Turns the JSON text of a scene or prefab into a ScenePlan, and a plan into live objects.
 * planScene and planPrefab let a Planner expand the file and the prefabs it names into a flat list
 * of nodes, then check field values, then run the checks that classes register. The later passes
 * need the earlier ones, as references resolve through the finished path table. buildPlan makes
 * the objects in one pass and writes their fields in a second. Faults go to an ErrorList while the
 * work carries on, so one run can report several; success means that its fault count did not rise.
 */
#include "platform/content/scene_file.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <set>
#include <utility>

#include "platform/content/class_check.h"
#include "platform/content/echo.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/core/value_io.h"
#include "platform/core/world.h"

namespace ph {

// --- the error list ------------------------------------------------------------------

void ErrorList::add(const std::string& file, int line, std::string_view path, std::string_view problem,
                    bool inPrefabFile) {
    // Counted before the duplicate test below, so a repeated fault still raises the count. Callers
    // compare faults() before and after a step to learn whether it failed, and a message dropped
    // as a duplicate must not look like success.
    ++faults_;
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += problem;
    // Names and values in it come from the file: one line, nothing a terminal acts on.
    text = printableLine(text);
    if (inPrefabFile) {
        // The same fault met again through another instance of the prefab.
        std::string key = file + ":" + std::to_string(line) + ":" + std::string(problem);
        // A set shared with other error lists when there is one, otherwise this list's own.
        auto& seen = seen_ ? *seen_ : ownSeen_;
        if (!seen.insert(std::move(key)).second) return;
    }
    // Files are numbered in the order their first kept message arrives, and appendTo sorts by that
    // number. The search is linear over the files that have errors.
    auto it = std::find(files_.begin(), files_.end(), file);
    int index = int(it - files_.begin());
    if (it == files_.end()) files_.push_back(file);
    errors_.push_back({index, line, std::move(text)});
}

// Appends the messages to `out` grouped by file, files in the order they first had an error, and
// by line within a file. The sort is stable, so messages for the same line keep the order they
// were reported in. It sorts pointers into errors_ and leaves the list itself as it was.
void ErrorList::appendTo(std::vector<std::string>& out) const {
    std::vector<const Entry*> sorted;
    for (auto& e : errors_) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
        return a->file != b->file ? a->file < b->file : a->line < b->line;
    });
    for (auto* e : sorted) out.push_back(e->text);
}

namespace {

// Serves the spelling suggestions alone; expandObject tests the keys one by one. A new key has to
// be added in both places.
constexpr std::array<const char*, 9> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                    "rotation", "scale", "components", "children"};
constexpr std::array<const char*, 11> kInstanceKeys = {"prefab",   "name",  "tag",        "layer",
                                                       "active",   "position", "rotation", "scale",
                                                       "components", "children", "overrides"};
// Decides which keys and overrides go to setProperty, whose last branch takes whatever is not one
// of the other five for "scale". A property added here needs a branch there, and an entry in the
// two lists above to be suggested.
constexpr std::array<const char*, 6> kProperties = {"tag", "layer", "active", "position", "rotation", "scale"};
// Prefabs inside prefabs, this many levels at most; a cycle is caught before that.
constexpr size_t kMaxPrefabDepth = 16;
// Objects one scene may expand to through its prefabs: nested prefabs multiply, and
// a typo of a count must not eat the machine. Checked before each instance expands,
// on a count of the prefab files, so a refused scene costs no more than its files.
constexpr size_t kMaxObjects = 100'000;

template <size_t N>
bool isOneOf(std::string_view key, const std::array<const char*, N>& keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

template <size_t N>
std::vector<std::string> toStrings(const std::array<const char*, N>& keys) {
    return std::vector<std::string>(keys.begin(), keys.end());
}

std::string inQuotes(std::string_view s) { return quoted(s); }

// A value as a message quotes it; long arrays and objects are cut short.
std::string shortDump(const JsonValue& v) {
    // Up to 60 characters pass whole; a dump of 61 becomes its first 57 and three dots, 60 again.
    std::string d = v.dump();
    return d.size() > 60 ? d.substr(0, 57) + "..." : d;
}

std::string joinPath(std::string_view parent, std::string_view name) {
    if (parent.empty()) return std::string(name);
    return std::string(parent) + "/" + std::string(name);
}

// What a reference string names: an object, and with "#Class" one component on it.
struct Resolved {
    int node = -1;
    // Index into the node's components in the plan, or -1 when the text had no '#'.
    int component = -1;
};

// Path lookups in a plan, shared by the checks and the build.
class Resolver {
public:
    // Keeps references to both, so the library and the plan must outlive the resolver. The plan
    // may still grow meanwhile: lookups go through indices and the path table on each call.
    Resolver(SceneLibrary& lib, const ScenePlan& plan) : lib_(lib), plan_(plan) {}

    const std::string& path(int node) const { return plan_.nodes[size_t(node)].path; }

    // The object at `text`: from the scene's roots (base -1), or below a prefab root,
    // where "" and "." name the root itself. `suppressed` is set (and -1 returned)
    // when the path runs into a prefab instance that could not be read: that was
    // reported already.
    int resolveNode(int base, std::string_view text, std::string& error, bool& suppressed) const {
        std::string_view rel = text;
        if (base >= 0) {
            if (rel.empty() || rel == ".") return base;
            if (rel.substr(0, 2) == "./") rel.remove_prefix(2);
        } else if (rel.empty()) {
            error = "an empty path; a scene path starts at a root object: \"Root/Child\"";
            return -1;
        }
        // Paths in the table are full ones from the scene's roots, so a relative path gets its
        // base in front: "Door/Handle" below a root at "Hall/Gate" is looked up as
        // "Hall/Gate/Door/Handle".
        const std::string prefix = base >= 0 ? path(base) + "/" : std::string();
        auto it = plan_.paths.find(prefix + std::string(rel));
        if (it != plan_.paths.end()) {
            // Objects may share a path as long as no reference uses it. The table holds the first
            // of them with a count, so picking one here would be a silent guess.
            if (it->second.count > 1) {
                error = inQuotes(text) + " names " + std::to_string(it->second.count) +
                        " objects; give them different names";
                return -1;
            }
            if (plan_.nodes[size_t(it->second.node)].opaque) {
                suppressed = true;
                return -1;
            }
            return it->second.node;
        }

        // Not there: the deepest part of it that is, and what that part holds. Walked
        // from the front, one name at a time, and only as deep as objects go: a path
        // of many slashes costs no more than the objects it passes.
        int holder = base;
        size_t known = 0;  // length of `rel` that resolved
        std::string head = prefix;  // prefix + rel's first `known` characters
        // With a root "Root" that holds "Door", the text "Root/Dor/Handle" goes like this: "Root"
        // is found and `known` becomes 5, then "Root/Dor" is not in the table and the walk ends.
        // What is missing is "Dor", the rest is "/Handle", and the suggestion reads
        // "Root/Door/Handle". The test `slash > 0` ends the walk at once for a path that begins
        // with a slash.
        for (size_t slash = rel.find('/'); slash != std::string_view::npos && slash > 0; slash = rel.find('/', slash + 1)) {
            head += rel.substr(known, slash - known);
            auto p = plan_.paths.find(head);
            if (p == plan_.paths.end()) break;
            holder = p->second.node;
            known = slash + 1;
            head += '/';
        }
        // The path ran into an instance that stands empty because its prefab was refused. Its
        // children are unknown, so a "no object" message would be a consequence of the fault
        // reported there and not a new one.
        if (holder >= 0 && plan_.nodes[size_t(holder)].opaque) {
            suppressed = true;
            return -1;
        }
        const std::vector<int>& under = holder >= 0 ? plan_.nodes[size_t(holder)].children : plan_.roots;
        std::vector<std::string> names;
        for (int c : under) names.push_back(plan_.nodes[size_t(c)].name);
        std::string_view missing = rel.substr(known);
        std::string_view rest;
        if (size_t s = missing.find('/'); s != std::string_view::npos) {
            rest = missing.substr(s);
            missing = missing.substr(0, s);
        }
        std::string written = known ? std::string(rel.substr(0, known - 1)) : std::string();
        std::string holderName = known ? inQuotes(written) : base >= 0 ? std::string("the prefab root") : std::string("the scene's roots");
        error = "no object " + inQuotes(text) + " (" + holderName + (known || base >= 0 ? " holds " : ": ") +
                (names.empty() ? std::string("nothing") : nameList(names));
        std::string best = closestName(missing, names);
        // Only the misspelt name is replaced. The part after it is repeated as written and has not
        // been looked up, so the suggested path can still fail further down.
        if (!best.empty()) error += "; did you mean " + inQuotes(joinPath(written, best) + std::string(rest)) + "?";
        error += ")";
        return -1;
    }

    // A reference string, "Path" or "Path#Class", relative to `base` as above.
    bool resolveRef(int base, std::string_view text, Resolved& out, std::string& error, bool& suppressed) {
        // Names cannot hold '#' (readName refuses them), so the first one always ends the path.
        // With no '#', substr(0, npos) takes the whole text. In "#Door" the path is empty, which
        // names the prefab root when there is a base and is an error from the scene's roots.
        size_t hash = text.find('#');
        std::string_view pathPart = text.substr(0, hash);
        out.node = resolveNode(base, pathPart, error, suppressed);
        if (out.node < 0) return false;
        out.component = -1;
        if (hash == std::string_view::npos) return true;

        std::string className(text.substr(hash + 1));
        const ClassInfo* cls = Registry::get().findClass(className);
        if (!cls) {
            error = "unknown component class " + inQuotes(className) + " in " + inQuotes(text) +
                    didYouMean(className, classNames());
            return false;
        }
        const PlanNode& n = plan_.nodes[size_t(out.node)];
        std::vector<std::string> fits;
        // Tests each component's class through its prototype, so this works while planning, before
        // a component of the object exists. `out.component` takes the first fit even when more
        // follow; it means something only when the method returns true.
        for (size_t i = 0; i < n.components.size(); ++i)
            if (cls->isInstance(lib_.prototype(*n.components[i].cls))) {
                if (fits.empty()) out.component = int(i);
                fits.push_back(n.components[i].cls->name);
            }
        if (fits.empty()) {
            error = inQuotes(pathPart) + " has no " + cls->name + componentsOf(n);
            return false;
        }
        if (fits.size() > 1) {
            error = tooMany(pathPart, cls->name, fits);
            return false;
        }
        return true;
    }

    // Several components fit where one is wanted: name a class that tells them apart,
    // if any does.
    static std::string tooMany(std::string_view path, const std::string& wanted, const std::vector<std::string>& fits) {
        // When the fits are all of one class, no class name can separate them, so the message
        // offers no "#Class" form.
        bool sameClass = std::all_of(fits.begin(), fits.end(), [&](auto& n) { return n == fits[0]; });
        std::string count = std::to_string(fits.size());
        if (sameClass)
            return inQuotes(path) + " has " + count + " " + wanted + " components; a reference cannot tell them apart";
        return inQuotes(path) + " has " + count + " components that fit " + wanted + " (" + nameList(fits) +
               "); pick one with " + inQuotes(std::string(path) + "#" + fits[0]);
    }

    std::string componentsOf(const PlanNode& n) const {
        if (n.components.empty()) return " (it has no components)";
        std::vector<std::string> names;
        for (auto& c : n.components) names.push_back(c.cls->name);
        return " (its components: " + nameList(names) + ")";
    }

    // Filled at the first misspelt class name and kept for the life of the resolver, so a file
    // without such errors never pays for the list.
    const std::vector<std::string>& classNames() {
        if (classNames_.empty())
            for (auto* c : Registry::get().classes()) classNames_.push_back(c->name);
        return classNames_;
    }

protected:
    SceneLibrary& lib_;
    const ScenePlan& plan_;

private:
    std::vector<std::string> classNames_;
};

// Reads a file into a plan: expansion first, then the value checks.
class Planner : public Resolver {
public:
    // The base class holds the plan as const for lookups, while out_ is the same plan for writing.
    // What one adds, the other sees at once.
    Planner(SceneLibrary& lib, ScenePlan& plan, ErrorList& errors) : Resolver(lib, plan), out_(plan), errors_(errors) {}

    // Registers a file as the origin of values and returns its index. The base stays -1, meaning
    // paths start at the scene's roots, until the caller knows the node a prefab's root became.
    // Scopes are passed around as indices because the vector grows while prefabs nest, which would
    // leave references to its elements dangling.
    int addScope(std::string file, bool prefabFile, std::string prefab) {
        out_.scopes.push_back({std::move(file), prefabFile, -1, std::move(prefab)});
        return int(out_.scopes.size() - 1);
    }

    // Reports against the file of `scope`, which is where the faulty text stands and not always
    // where the object was placed. The scope also says whether the message is subject to the
    // duplicate test for prefabs.
    void error(int scope, int line, std::string_view path, std::string_view problem) {
        const PlanScope& s = plan_.scopes[size_t(scope)];
        errors_.add(s.file, line, path, problem, s.prefabFile);
    }

    std::vector<std::string>& prefabStack() { return stack_; }

    // --- expansion -------------------------------------------------------------------

    // Adds the object `obj` (and its subtree) under `parent`; -1 when it is not an
    // object at all. `slot` names it in messages while it has no name ("children[2]").
    int expandObject(const JsonValue& obj, int scope, int parent, const std::string& slot,
                     const std::string* forcedName) {
        std::string parentPath = parent >= 0 ? plan_.nodes[size_t(parent)].path : std::string();
        if (!obj.isObject()) {
            error(scope, obj.line, joinPath(parentPath, slot),
                  "expected an object { \"name\": ... }, got " + shortDump(obj));
            return -1;
        }
        if (obj.find("prefab")) return expandInstance(obj, scope, parent, slot, forcedName);

        std::string name;
        // Called even when a forced name will replace the result, so a prefab whose root lacks a
        // usable name is still reported in its own file.
        bool named = readName(obj, scope, joinPath(parentPath, slot), name);
        if (forcedName) name = *forcedName;
        else if (!named) name = slot;
        // The node is added before its children, so a parent's index is always lower than theirs.
        // buildPlan relies on this to find the parent object already made.
        int node = newNode(std::move(name), parent);

        const JsonValue* children = nullptr;
        for (auto& [key, v] : obj.members()) {
            if (key == "name") continue;
            if (isOneOf(key, kProperties)) setProperty(node, key, v, scope);
            else if (key == "components") addComponents(node, v, scope);
            else if (key == "children") children = &v;
            else if (key == "overrides")
                error(scope, v.line, path(node), "\"overrides\" belong to a prefab instance, next to \"prefab\"");
            else
                error(scope, v.line, path(node),
                      "unknown key " + inQuotes(key) + didYouMean(key, toStrings(kObjectKeys)));
        }
        if (children) expandChildren(node, *children, scope);
        return node;
    }

    // A prefab instance: the prefab's tree, then the instance's own keys on its root.
    int expandInstance(const JsonValue& obj, int scope, int parent, const std::string& slot,
                       const std::string* forcedName) {
        std::string parentPath = parent >= 0 ? plan_.nodes[size_t(parent)].path : std::string();
        const std::string where = joinPath(parentPath, slot);
        const JsonValue& p = *obj.find("prefab");
        if (!p.isString() || p.asString().empty()) {
            error(scope, p.line, where, "\"prefab\" takes the name of a prefab, got " + shortDump(p));
            return -1;
        }
        const std::string& prefabName = p.asString();

        std::string name;
        bool named = false;
        // A forced name arrives when this instance is itself the root of another prefab: the
        // outermost instance decides what the object is called.
        if (forcedName) {
            name = *forcedName;
            named = true;
        } else if (obj.find("name")) {
            named = readName(obj, scope, where, name);
        }

        // An instance whose prefab cannot be read stands as an empty object, so paths
        // through it do not report a second time.
        auto opaque = [&](std::string problem) {
            std::string nodeName = named ? name : prefabName;
            error(scope, p.line, joinPath(parentPath, nodeName), problem);
            int node = newNode(std::move(nodeName), parent);
            out_.nodes[size_t(node)].opaque = true;
            return node;
        };
        // The stack holds the prefabs now being expanded. While B is expanded inside A, an
        // instance of A finds itself there and gives the chain "A > B > A". The same prefab used
        // twice side by side is no cycle, since it is popped after each use.
        if (std::find(stack_.begin(), stack_.end(), prefabName) != stack_.end()) {
            std::string chain;
            for (auto& s : stack_) chain += s + " > ";
            return opaque("prefab " + inQuotes(prefabName) + " contains itself: " + chain + prefabName);
        }
        if (stack_.size() >= kMaxPrefabDepth)
            return opaque("prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + " levels here");
        size_t adds = instanceSize(prefabName, stack_.size());
        // With 99,990 nodes in the plan, an instance that adds 10 fits exactly and one that adds
        // 11 is refused. The count stops at 100,001, so `adds > kMaxObjects` tells a prefab too
        // big for any scene from one that merely comes too late in this one, and the exact number
        // is printed only in the second case.
        if (out_.nodes.size() + adds > kMaxObjects) {
            std::string most = std::to_string(kMaxObjects);
            return opaque(adds > kMaxObjects
                              ? "prefab " + inQuotes(prefabName) + " expands to more than " + most +
                                    " objects through its nested prefabs; a scene holds at most " + most
                              : "prefab " + inQuotes(prefabName) + " adds " + std::to_string(adds) +
                                    " objects here, which takes the scene past " + most + ", the most it may hold");
        }
        const PrefabDoc* doc = lib_.prefab(prefabName);
        if (!doc) return opaque("no prefab " + inQuotes(prefabName) + didYouMean(prefabName, lib_.prefabNames()));
        if (!doc->error.empty())
            return opaque("prefab " + inQuotes(prefabName) + " cannot be read: " + doc->file + ":" +
                          std::to_string(doc->errorLine) + ": " + doc->error);

        // The name is the instance's own if it has one, else the one on the prefab's root, else
        // the prefab's name.
        if (!named) {
            const JsonValue* rootName = doc->root.isObject() ? doc->root.find("name") : nullptr;
            name = rootName && rootName->isString() && !rootName->asString().empty() ? rootName->asString() : prefabName;
        }
        // The prefab's content gets a scope of its own for each instance, since the base that its
        // references start from differs between instances. `name` is forced on the root, and the
        // stack entry covers just this expansion: the instance's own children, added below, are
        // not inside the prefab.
        int inner = addScope(doc->file, true, prefabName);
        stack_.push_back(prefabName);
        int root = expandObject(doc->root, inner, parent, slot, &name);
        stack_.pop_back();
        if (root < 0) return -1;
        // References written in the prefab file resolve below this node. It is set after the
        // expansion, which is early enough because references are not followed before checkValues.
        out_.scopes[size_t(inner)].base = root;

        const JsonValue* children = nullptr;
        const JsonValue* overrides = nullptr;
        // The instance's keys come after the prefab's tree, so they replace what the prefab set on
        // its root. They carry the outer `scope`: a reference in a component added here starts
        // from the file that holds the instance, not from the prefab.
        for (auto& [key, v] : obj.members()) {
            if (key == "prefab" || key == "name") continue;
            if (isOneOf(key, kProperties)) setProperty(root, key, v, scope);
            else if (key == "components") addComponents(root, v, scope);
            else if (key == "children") children = &v;
            else if (key == "overrides") overrides = &v;
            else
                error(scope, v.line, path(root),
                      "unknown key " + inQuotes(key) + " on a prefab instance" + didYouMean(key, toStrings(kInstanceKeys)));
        }
        if (children) expandChildren(root, *children, scope);
        // Overrides go last because they look up paths and components. Applied earlier, they could
        // not address the children and components this instance adds, and the instance's own keys
        // would win over them.
        if (overrides) applyOverrides(root, *overrides, scope);
        return root;
    }

    // The objects an instance of `prefab` adds when met `level` prefabs deep, its nested
    // prefabs included, counted on the files without expanding them and capped just
    // past kMaxObjects. What the expansion refuses (a prefab inside itself, too deep, a
    // file that cannot be read) counts as the one object it stands as. Where prefabs
    // contain each other (an error of its own) a remembered count may be off; the
    // scene is still held to kMaxObjects, as each instance is checked on the real count.
    size_t instanceSize(const std::string& prefab, size_t level) {
        // The tests match those of expandInstance, so that the count agrees with what the
        // expansion will do. `level` equals the size of the stack at each call and takes part in
        // the key below, because the depth limit cuts the same prefab off sooner when it is met
        // deeper down.
        if (level >= kMaxPrefabDepth || std::find(stack_.begin(), stack_.end(), prefab) != stack_.end()) return 1;
        const PrefabDoc* doc = lib_.prefab(prefab);
        if (!doc || !doc->error.empty()) return 1;
        auto key = std::make_pair(prefab, level);
        if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
        // The count borrows the stack of the real expansion to notice cycles, and has to leave it
        // exactly as found, as expandInstance goes on to push the same prefab for real.
        stack_.push_back(prefab);
        size_t n = treeSize(doc->root, level + 1);
        stack_.pop_back();
        sizes_.emplace(std::move(key), n);
        return n;
    }

    size_t treeSize(const JsonValue& obj, size_t level) {
        // An entry that is not an object adds no node in the expansion either.
        if (!obj.isObject()) return 0;
        const JsonValue* p = obj.find("prefab");
        size_t n = p && p->isString() ? instanceSize(p->asString(), level) : 1;
        // The cap is applied after each addition, so the sum cannot overflow however far prefabs
        // multiply: two children of 60,000 objects each give 100,001, and so does whatever
        // follows. An instance's own children are counted on top of its prefab's.
        if (const JsonValue* children = obj.find("children"); children && children->isArray())
            for (auto& child : children->items()) n = std::min(n + treeSize(child, level), kMaxObjects + 1);
        return n;
    }

    // Reads and checks "name"; false (with an error) when it is missing or unusable.
    bool readName(const JsonValue& obj, int scope, const std::string& where, std::string& out) {
        const JsonValue* v = obj.find("name");
        if (!v) {
            error(scope, obj.line, where, "the object has no \"name\"");
            return false;
        }
        if (!v->isString() || v->asString().empty()) {
            error(scope, v->line, where, "\"name\" takes a non-empty string, got " + shortDump(*v));
            return false;
        }
        const std::string& n = v->asString();
        // Paths split at '/' and references at '#'. An object with either in its name could not be
        // addressed.
        if (n.find('/') != std::string::npos || n.find('#') != std::string::npos) {
            error(scope, v->line, where,
                  "name " + inQuotes(n) + " contains '/' or '#', which paths use; rename the object");
            return false;
        }
        out = n;
        return true;
    }

    // Adds a node as the last child of `parent`, or as a root for -1, and returns its index. This
    // can move the nodes vector, so a PlanNode reference taken before the call must not be used
    // after it. The name must already be free of '/' and '#'.
    int newNode(std::string name, int parent) {
        int index = int(out_.nodes.size());
        PlanNode& n = out_.nodes.emplace_back();
        n.name = std::move(name);
        n.parent = parent;
        n.path = parent >= 0 ? out_.nodes[size_t(parent)].path + "/" + n.name : n.name;
        if (parent >= 0) out_.nodes[size_t(parent)].children.push_back(index);
        else out_.roots.push_back(index);
        // The first object with a path keeps the entry and later ones only raise its count. Equal
        // names are therefore accepted here and become an error once a reference uses the path.
        auto [it, inserted] = out_.paths.try_emplace(n.path, ScenePlan::PathEntry{index, 1});
        if (!inserted) ++it->second.count;
        return index;
    }

    void expandChildren(int node, const JsonValue& list, int scope) {
        if (!list.isArray()) {
            error(scope, list.line, path(node), "\"children\" takes an array of objects, got " + shortDump(list));
            return;
        }
        for (size_t i = 0; i < list.size(); ++i)
            expandObject(list.items()[i], scope, node, "children[" + std::to_string(i) + "]", nullptr);
    }

    // tag, layer, active, position, rotation, scale. `context` leads each problem: an
    // override names its key.
    void setProperty(int node, std::string_view key, const JsonValue& v, int scope, const std::string& context = {}) {
        // Writes straight into the plan, so the last call wins: the prefab's value, then the
        // instance's key, then an override. Each value is checked when it is met, so a bad one is
        // reported even if a later one replaces it. `key` must be one of kProperties.
        PlanNode& n = out_.nodes[size_t(node)];
        auto fail = [&](const std::string& problem) { error(scope, v.line, n.path, context + problem); };
        if (key == "tag") {
            if (!v.isString() || v.asString().empty()) fail("\"tag\" takes a non-empty string, got " + shortDump(v));
            else n.tag = v.asString();
        } else if (key == "layer") {
            std::string e;
            if (!layerOf(lib_.layers(), v, n.layer, e)) fail(e);
        } else if (key == "active") {
            if (!v.isBool()) fail("\"active\" takes true or false, got " + shortDump(v));
            else n.active = v.asBool();
        } else {
            Vec3* to = key == "position" ? &n.position : key == "rotation" ? &n.rotation : &n.scale;
            std::string e;
            // The context is left empty, as three numbers need no asset, layer or reference
            // lookup.
            if (!writeValue(*builtinType(Kind::Vec3), to, v, ValueContext{}, e)) fail(inQuotes(key) + ": " + e);
        }
    }

    void addComponents(int node, const JsonValue& list, int scope) {
        if (!list.isArray()) {
            error(scope, list.line, path(node), "\"components\" takes an array, got " + shortDump(list));
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) addComponent(node, list.items()[i], scope, i);
    }

    void addComponent(int node, const JsonValue& entry, int scope, size_t index) {
        std::string where = "components[" + std::to_string(index) + "]";
        if (!entry.isObject()) {
            error(scope, entry.line, path(node), where + ": expected { \"type\": ... }, got " + shortDump(entry));
            return;
        }
        const JsonValue* type = entry.find("type");
        if (!type) {
            error(scope, entry.line, path(node), where + ": the component has no \"type\"");
            return;
        }
        if (!type->isString()) {
            error(scope, type->line, path(node), where + ": \"type\" takes a class name, got " + shortDump(*type));
            return;
        }
        const ClassInfo* cls = Registry::get().findClass(type->asString());
        if (!cls) {
            error(scope, type->line, path(node),
                  "unknown component class " + inQuotes(type->asString()) + didYouMean(type->asString(), classNames()));
            return;
        }
        if (cls->isAbstract()) {
            // Lists the classes that can be placed instead: those that derive from the abstract
            // one and are not abstract themselves.
            std::vector<std::string> concrete;
            for (auto* c : Registry::get().classes())
                if (c != cls && !c->isAbstract() && c->derivesFrom(*cls)) concrete.push_back(c->name);
            error(scope, type->line, path(node),
                  cls->name + " is abstract and cannot be placed" +
                      (concrete.empty() ? std::string() : "; place one of its kinds: " + nameList(concrete)));
            return;
        }
        // Built aside and added to the node at the end. An entry refused above never gets this
        // far, so positions in the plan's list can differ from those in the file.
        PlanComponent pc;
        pc.cls = cls;
        pc.line = entry.line;
        pc.scope = scope;
        for (auto& [key, v] : entry.members()) {
            if (key == "type") continue;
            // A flag of the component and not one of its fields, so it is read here and kept out
            // of the assigns.
            if (key == "enabled") {
                if (!v.isBool()) error(scope, v.line, path(node), cls->name + ".enabled takes true or false, got " + shortDump(v));
                else pc.enabled = v.asBool();
                continue;
            }
            // An assign keeps a pointer to the JSON value and no copy. The value lives in
            // plan.document or in a prefab document of the library, so both must stay unchanged as
            // long as the plan is used. A misspelt field is reported and skipped, and the others
            // are still read.
            if (const FieldInfo* f = settableField(*cls, key, scope, v.line, path(node)))
                pc.assigns.push_back({f, &v, scope});
        }
        out_.nodes[size_t(node)].components.push_back(std::move(pc));
    }

    // The field `name` of `cls`, or null with an error: unknown, or static.
    const FieldInfo* settableField(const ClassInfo& cls, std::string_view name, int scope, int line,
                                   const std::string& where, const std::string& context = {}) {
        // Static fields are kept out of the suggestions, since choosing one would only lead to the
        // next error.
        const FieldInfo* f = cls.field(name);
        if (!f) {
            std::vector<std::string> fields;
            for (auto& fi : cls.fields)
                if (!fi.isStatic) fields.push_back(fi.name);
            std::string hint = didYouMean(name, fields);
            if (hint.empty()) hint = fields.empty() ? " (it has no fields)" : " (fields: " + nameList(fields) + ")";
            error(scope, line, where, context + cls.name + " has no field " + inQuotes(name) + hint);
            return nullptr;
        }
        if (f->isStatic) {
            error(scope, line, where,
                  context + cls.name + "." + f->name + " is static, shared by every " + cls.name +
                      "; a scene cannot set it");
            return nullptr;
        }
        return f;
    }

    // "overrides": { "Hinge#Door.speed": 2, "#Door.locked": true, "Handle.active": false }
    void applyOverrides(int root, const JsonValue& overrides, int scope) {
        // The root stands for a prefab that was refused, so it has nothing an override could
        // match.
        if (plan_.nodes[size_t(root)].opaque) return;
        if (!overrides.isObject()) {
            error(scope, overrides.line, path(root), "\"overrides\" takes an object, got " + shortDump(overrides));
            return;
        }
        for (auto& [key, v] : overrides.members()) {
            std::string where = "overrides " + inQuotes(key);
            size_t hash = key.find('#');
            // The '#' is tested before the dot because it alone marks a component field. In
            // "Hinge#Door.active" the word after the dot is a field name, even though it is also
            // an object property.
            if (hash != std::string::npos) {
                overrideField(root, key, hash, v, scope, where);
                continue;
            }
            // The last dot is the one that counts, since object names may contain dots: "Lamp
            // v1.2.active" sets "active" on "Lamp v1.2". In ".active" the path is empty and means
            // the instance's root.
            size_t dot = key.rfind('.');
            std::string prop = dot == std::string::npos ? std::string() : key.substr(dot + 1);
            if (dot == std::string::npos || !isOneOf(prop, kProperties)) {
                std::string head = dot == std::string::npos ? key : key.substr(0, dot);
                size_t slash = head.rfind('/');
                // Guesses that the last name of the path was meant as a class: "Hinge/Door.speed"
                // becomes "Hinge#Door.speed", and "Door.speed" becomes "#Door.speed".
                std::string asField = slash == std::string::npos
                                          ? "#" + key
                                          : key.substr(0, slash) + "#" + key.substr(slash + 1);
                error(scope, v.line, path(root),
                      where + ": write a component field as \"PATH#Class.field\" (here " + inQuotes(asField) +
                          "?) and an object property as \"PATH.active\" (properties: " +
                          nameList(toStrings(kProperties)) + ")");
                continue;
            }
            std::string err;
            bool suppressed = false;
            int target = resolveNode(root, key.substr(0, dot), err, suppressed);
            if (target < 0) {
                if (!suppressed) error(scope, v.line, path(root), where + ": " + err);
                continue;
            }
            setProperty(target, prop, v, scope, where + ": ");
        }
    }

    void overrideField(int root, const std::string& key, size_t hash, const JsonValue& v, int scope,
                       const std::string& where) {
        // For "Hinge#Door.speed" the hash is at 5, `rest` is "Door.speed" and its dot is at 4. The
        // reference is then the first 5 + 1 + 4 = 10 characters, "Hinge#Door", and the field is
        // "speed". A missing dot, class or field is refused first.
        std::string rest = key.substr(hash + 1);
        size_t dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
            error(scope, v.line, path(root), where + ": name a class and its field, \"PATH#Class.field\"");
            return;
        }
        std::string err;
        bool suppressed = false;
        Resolved r;
        if (!resolveRef(root, key.substr(0, hash + 1 + dot), r, err, suppressed)) {
            if (!suppressed) error(scope, v.line, path(root), where + ": " + err);
            return;
        }
        // The reference contains a '#', so success means that r.component is a valid index and not
        // -1.
        PlanComponent& pc = out_.nodes[size_t(r.node)].components[size_t(r.component)];
        const FieldInfo* f = settableField(*pc.cls, rest.substr(dot + 1), scope, v.line, path(r.node), where + ": ");
        if (!f) return;
        // Replaces the value in place, so a field is not written twice, and takes over the scope:
        // a reference in the new value starts from the file of the override. Component values are
        // checked only after expansion, so a prefab value replaced here is not checked at all.
        for (auto& a : pc.assigns)
            if (a.field == f) {
                a.value = &v;
                a.scope = scope;
                return;
            }
        pc.assigns.push_back({f, &v, scope});
    }

    // --- values --------------------------------------------------------------------------

    // Every field value of every component, now that every path is known.
    void checkValues() {
        // Sets up the lookups for leaf values. References are missing because checkReference
        // handles them. storeWithoutReferences uses the same context later, so this method has to
        // run before runClassChecks.
        leafContext_.asset = [this](std::string_view name, AssetKind kind, std::string& e) {
            return lib_.asset(name, kind, e);
        };
        leafContext_.layer = [this](const JsonValue& v, int& layer, std::string& e) {
            return layerOf(lib_.layers(), v, layer, e);
        };
        for (size_t i = 0; i < out_.nodes.size(); ++i)
            for (size_t k = 0; k < out_.nodes[i].components.size(); ++k) {
                const PlanComponent& pc = out_.nodes[i].components[k];
                Component* proto = lib_.prototype(*pc.cls);
                // The fault count also rises for a message dropped as a duplicate. The second
                // instance of a faulty prefab is therefore marked bad as well, although it adds no
                // line to the output.
                size_t before = errors_.faults();
                for (auto& a : pc.assigns)
                    checkValue(*a.field->type, a.field->addr(proto), *a.value, a.scope, int(i),
                               pc.cls->name + "." + a.field->name);
                if (errors_.faults() != before) badValues_.insert({int(i), int(k)});
            }
    }

    // The content checks classes register (class_check.h), for every component whose
    // values all passed theirs.
    void runClassChecks() {
        // Skipping the components in badValues_ spares a class check from judging values that did
        // not pass, which would report one fault twice in other words.
        for (size_t i = 0; i < out_.nodes.size(); ++i)
            for (size_t k = 0; k < out_.nodes[i].components.size(); ++k)
                if (!out_.nodes[i].components[k].cls->checks.empty() && !badValues_.count({int(i), int(k)}))
                    runClassCheck(int(i), int(k));
    }

    void runClassCheck(int node, int index) {
        const PlanComponent& pc = out_.nodes[size_t(node)].components[size_t(index)];
        auto stopped = [&](const std::string& why) {
            error(pc.scope, pc.line, path(node), pc.cls->name + ": the content check stopped by " + why);
        };
        ClassCheck::Site site;
        site.plan = &out_;
        site.node = node;
        site.component = index;
        site.layers = &lib_.layers();
        // Resolves a reference for a check as if it stood in the file of `scope`. An empty target
        // is the only sign of failure, as the message is dropped here.
        site.resolve = [this](int scope, std::string_view text) -> PlacedTarget {
            Resolved r;
            std::string e;
            bool suppressed = false;
            if (!resolveRef(plan_.scopes[size_t(scope)].base, text, r, e, suppressed)) return {};
            return {PlacedObject(&plan_, r.node), r.component};
        };
        site.report = [this, node](int scope, int line, std::string problem) { error(scope, line, path(node), problem); };
        // A check may ask for another component's values and must expect null: for one with value
        // errors, or one whose instance could not be made.
        site.values = [this](int n, int k) -> const Component* {
            if (badValues_.count({n, k})) return nullptr;
            return sharedValues(n, k);
        };
        ClassCheck check(std::move(site));
        // Game code: the class's constructor and its checks.
        try {
            // Inside the try because it can run a constructor. An exception becomes an error on
            // this component, and the checks of the remaining components still run.
            const Component* values = sharedValues(node, index);
            if (!values) return;
            for (ClassCheckFn fn : pc.cls->checks) fn(*values, check);
        } catch (const std::exception& e) {
            stopped(std::string("an exception: ") + e.what());
        } catch (...) {
            stopped("an unknown exception");
        }
    }

    // detachedValues of component `k` of node `n`, made once a plan: a check that looks
    // at every collider of the scene, run for several components, reads the same ones.
    // Checks see them const, so sharing them changes nothing they read.
    const Component* sharedValues(int n, int k) {
        // try_emplace adds an empty entry before the instance is made. If the constructor throws,
        // the entry stays empty, so later calls return null and do not run it again. The map owns
        // the instances, and the pointers handed out last as long as the planner.
        auto [it, fresh] = detached_.try_emplace({n, k});
        if (fresh) it->second = detachedValues(out_.nodes[size_t(n)].components[size_t(k)]);
        return it->second.get();
    }

    // A placed component's checked values in an instance of its class that belongs to no
    // object; null for a class that cannot be placed (already reported).
    std::unique_ptr<Component> detachedValues(const PlanComponent& pc) {
        if (pc.cls->isAbstract()) return nullptr;
        std::unique_ptr<Component> values(pc.cls->create());
        // Fields that the plan does not assign keep what the constructor gave them.
        for (auto& a : pc.assigns) storeWithoutReferences(*a.field->type, a.field->addr(values.get()), *a.value);
        return values;
    }

    // A value already checked, stored for a class check; references stay none.
    void storeWithoutReferences(const TypeDesc& t, void* addr, const JsonValue& v) {
        switch (t.kind) {
            case Kind::ObjectRef:
            case Kind::ComponentRef: return;
            case Kind::Array:
                if (!v.isArray()) return;
                // The array gets its full length even when it holds references, so a check sees
                // the right number of elements, each of them none.
                t.arrayResize(addr, v.size());
                for (size_t i = 0; i < v.size(); ++i) storeWithoutReferences(*t.element, t.arrayAt(addr, i), v.items()[i]);
                return;
            case Kind::Record:
                if (!v.isObject()) return;
                for (auto& [key, m] : v.members())
                    if (const FieldInfo* f = t.field(key)) storeWithoutReferences(*f->type, f->addr(addr), m);
                return;
            default: {
                std::string ignored;
                // The message is dropped because checkValue has already put the same value through
                // valueFits.
                writeValue(t, addr, v, leafContext_, ignored);
            }
        }
    }

    // Walks arrays and records itself, so an error names the line of the very value;
    // leaves are only checked (the build writes them): `scratch` is the prototype's
    // storage, there to give an array's records their field addresses.
    void checkValue(const TypeDesc& t, void* scratch, const JsonValue& v, int scope, int node,
                    const std::string& where) {
        if (t.kind == Kind::ObjectRef || t.kind == Kind::ComponentRef) {
            // `where` grows on the way down, as in "Door.stops[2].angle", so the message names the
            // exact value.
            checkReference(t, v, scope, node, where);
        } else if (t.kind == Kind::Array && v.isArray()) {
            if (v.size() == 0) return;
            // One element is enough, since the leaves are checked and not stored: with five items
            // in the file, all five are checked against element 0. An empty list returns above, as
            // there is no item to check. A value that is no array at all falls through to
            // valueFits, which reports the mismatch.
            t.arrayResize(scratch, 1);
            void* element = t.arrayAt(scratch, 0);
            for (size_t i = 0; i < v.size(); ++i)
                checkValue(*t.element, element, v.items()[i], scope, node, where + "[" + std::to_string(i) + "]");
        } else if (t.kind == Kind::Record && v.isObject()) {
            for (auto& [key, m] : v.members()) {
                const FieldInfo* f = t.field(key);
                if (!f || f->isStatic) {
                    std::vector<std::string> fields;
                    for (auto& fi : t.fields)
                        if (!fi.isStatic) fields.push_back(fi.name);
                    std::string hint = didYouMean(key, fields);
                    if (hint.empty()) hint = " (fields: " + nameList(fields) + ")";
                    error(scope, m.line, path(node), where + ": " + t.name + " has no field " + inQuotes(key) + hint);
                    continue;
                }
                checkValue(*f->type, f->addr(scratch), m, scope, node, where + "." + key);
            }
        } else {
            std::string e;
            if (!valueFits(t, v, leafContext_, e)) error(scope, v.line, path(node), where + ": " + e);
        }
    }

    void checkReference(const TypeDesc& t, const JsonValue& v, int scope, int node, const std::string& where) {
        // Null is a valid value for object and component fields alike, and means no target.
        if (v.isNull()) return;
        std::string wants = t.kind == Kind::ObjectRef ? "an object" : withArticle(t.name);
        if (!v.isString()) {
            error(scope, v.line, path(node),
                  where + ": expected the path of " + wants + " (a string) or null, got " + shortDump(v));
            return;
        }
        const std::string& text = v.asString();
        Resolved r;
        std::string e;
        bool suppressed = false;
        // The path starts at the base of the file that wrote the value: the scene's roots for a
        // scene, the instance's root for a prefab. The same text in a prefab thus names a
        // different object for each instance.
        if (!resolveRef(plan_.scopes[size_t(scope)].base, text, r, e, suppressed)) {
            if (!suppressed) error(scope, v.line, path(node), where + ": " + e);
            return;
        }
        auto fail = [&](const std::string& problem) { error(scope, v.line, path(node), where + ": " + problem); };
        const PlanNode& target = plan_.nodes[size_t(r.node)];
        if (t.kind == Kind::ObjectRef) {
            // The class part would have no effect on a field that holds an object, so it is
            // refused and the message shows the path without it.
            if (r.component >= 0)
                fail("the field holds an object: write the path alone, " + inQuotes(text.substr(0, text.find('#'))));
            return;
        }
        // With "Path#Class" the component is already chosen, and only its type is left to test
        // against the field.
        if (r.component >= 0) {
            const ClassInfo* cls = target.components[size_t(r.component)].cls;
            if (!t.accepts(lib_.prototype(*cls))) fail(inQuotes(text) + " is " + withArticle(cls->name) + ", the field wants " + withArticle(t.name));
            return;
        }
        // With a plain path, exactly one component of the target must suit the field. None is an
        // error, and so are two or more, since picking the first would depend on the order in the
        // file.
        std::vector<std::string> fits;
        for (auto& c : target.components)
            if (t.accepts(lib_.prototype(*c.cls))) fits.push_back(c.cls->name);
        if (fits.empty()) {
            fail(inQuotes(text) + " has no " + t.name + componentsOf(target));
        } else if (fits.size() > 1) {
            fail(tooMany(text, t.name, fits));
        }
    }

private:
    ScenePlan& out_;
    ErrorList& errors_;
    // Also used by instanceSize while it counts. Each push has its pop, and the size is the
    // current nesting depth.
    std::vector<std::string> stack_;  // prefab names being expanded, outermost first
    std::map<std::pair<std::string, size_t>, size_t> sizes_;  // instanceSize by prefab and level
    ValueContext leafContext_;
    // Filled by checkValues and read by the class checks.
    std::set<std::pair<int, int>> badValues_;  // (node, component) with a value error
    std::map<std::pair<int, int>, std::unique_ptr<Component>> detached_;  // sharedValues, by (node, component)
};

}  // namespace

bool planScene(const std::string& file, std::string_view text, SceneLibrary& lib, ScenePlan& plan,
               ErrorList& errors) {
    // The list may already hold faults from other files, so success is judged by the difference.
    size_t before = errors.faults();
    JsonError je;
    // Parsed into the plan itself, because the assigns point into this document.
    if (!parseJson(text, plan.document, je)) {
        errors.add(file, je.line, {}, je.message);
        return false;
    }
    Planner planner(lib, plan, errors);
    int scope = planner.addScope(file, false, {});
    const JsonValue& doc = plan.document;
    if (!doc.isObject()) {
        planner.error(scope, doc.line, {}, "a scene file is an object: { \"objects\": [ ... ] }");
        return false;
    }
    const JsonValue* objects = nullptr;
    for (auto& [key, v] : doc.members()) {
        // An unknown key is reported and the rest of the file is still planned.
        if (key == "objects") objects = &v;
        else planner.error(scope, v.line, {}, "unknown key " + inQuotes(key) + didYouMean(key, {"objects"}));
    }
    if (!objects) {
        planner.error(scope, doc.line, {}, "the scene has no \"objects\" list");
    } else if (!objects->isArray()) {
        planner.error(scope, objects->line, {}, "\"objects\" takes an array of objects, got " + shortDump(*objects));
    } else {
        for (size_t i = 0; i < objects->size(); ++i)
            planner.expandObject(objects->items()[i], scope, -1, "objects[" + std::to_string(i) + "]", nullptr);
    }
    // Both passes run even after expansion errors, so value faults show up in the same run.
    // Without a usable "objects" list the plan is empty and they do nothing.
    planner.checkValues();
    planner.runClassChecks();
    return errors.faults() == before;
}

bool planPrefab(std::string_view name, SceneLibrary& lib, ScenePlan& plan, ErrorList& errors) {
    size_t before = errors.faults();
    const PrefabDoc* doc = lib.prefab(name);
    if (!doc) {
        errors.add("prefabs/" + std::string(name) + ".json", 0, {}, "no such prefab");
        return false;
    }
    if (!doc->error.empty()) {
        // Marked as a prefab fault, so the same message is shown once when several callers share
        // the set of seen messages.
        errors.add(doc->file, doc->errorLine, {}, doc->error, true);
        return false;
    }
    Planner planner(lib, plan, errors);
    int scope = planner.addScope(doc->file, true, std::string(name));
    // The prefab counts as being expanded from the start, which catches an instance of itself at
    // any depth inside it.
    planner.prefabStack().push_back(std::string(name));
    int root = planner.expandObject(doc->root, scope, -1, std::string(name), nullptr);
    planner.prefabStack().pop_back();
    // Must come before the checks, since the prefab's references are relative to its root. Left at
    // -1, "" and "." would be errors and other paths would start from the roots.
    if (root >= 0) plan.scopes[size_t(scope)].base = root;
    planner.checkValues();
    planner.runClassChecks();
    return errors.faults() == before;
}

// Creates the planned objects in `world` and fills their fields; meant for a plan that was made
// without errors. A value that cannot be written is reported and the rest still are. Nothing is
// taken back on failure, so after a false return the objects made so far remain in the world.
bool buildPlan(const ScenePlan& plan, World& world, Scene& scene, SceneLibrary& lib, ErrorList& errors) {
    size_t before = errors.faults();
    // 1. objects and components, depth first in file order: the creation order
    std::vector<Object*> objects(plan.nodes.size());
    std::vector<std::vector<Component*>> components(plan.nodes.size());
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
        const PlanNode& n = plan.nodes[i];
        // The parent's index is lower than the child's, so its object exists by now. An object
        // without a parent is attached to the scene instead.
        Object* parent = n.parent >= 0 ? objects[size_t(n.parent)] : nullptr;
        Object* o = world.createObject(n.name, parent, parent ? nullptr : &scene);
        o->setTag(n.tag);
        o->setLayer(n.layer);
        o->setLocalPosition(n.position);
        if (!(n.rotation == Vec3{})) o->setLocalEulerAngles(n.rotation);
        o->setLocalScale(n.scale);
        if (!n.active) o->setActive(false);  // dormant: only the flag changes
        // Component k of node i in the plan is components[i][k] here. The reference lookup below
        // uses the plan's indices on these lists, so a component must not be skipped or reordered.
        components[i].reserve(n.components.size());
        for (auto& pc : n.components) {
            Component* c = o->addComponent(*pc.cls);
            if (!pc.enabled) c->setEnabled(false);
            components[i].push_back(c);
        }
        objects[i] = o;
    }

    // 2. field values, references now resolving to the objects just made
    Resolver resolver(lib, plan);
    // Captured by reference in ctx.ref and set before each write, so that a reference resolves
    // from the file that wrote the value. Two fields of one component can have different scopes
    // when an override replaced one of them.
    int scope = 0;
    ValueContext ctx;
    ctx.ref = [&](const JsonValue& v, RefTarget& out, std::string& e) {
        Resolved r;
        bool suppressed = false;
        if (!resolver.resolveRef(plan.scopes[size_t(scope)].base, v.asString(), r, e, suppressed)) return false;
        out.object = objects[size_t(r.node)];
        // Set only when the text named a class with '#'; otherwise just the object is passed on.
        if (r.component >= 0) out.component = components[size_t(r.node)][size_t(r.component)];
        return true;
    };
    ctx.asset = [&](std::string_view name, AssetKind kind, std::string& e) { return lib.asset(name, kind, e); };
    ctx.layer = [&](const JsonValue& v, int& layer, std::string& e) { return layerOf(lib.layers(), v, layer, e); };
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
        const PlanNode& n = plan.nodes[i];
        for (size_t k = 0; k < n.components.size(); ++k) {
            const PlanComponent& pc = n.components[k];
            for (auto& a : pc.assigns) {
                scope = a.scope;
                std::string e;
                if (!writeValue(*a.field->type, a.field->addr(components[i][k]), *a.value, ctx, e))
                    errors.add(plan.scopes[size_t(scope)].file, a.value->line, n.path,
                               pc.cls->name + "." + a.field->name + ": " + e);
            }
        }
    }
    return errors.faults() == before;
}

}  // namespace ph
