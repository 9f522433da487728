/*
 * Answers a class's questions about the scene plan its component is placed in, and reports
 * problems at the place in the file they belong to. A PlacedObject is just a plan and a node
 * index, and looks everything up in the plan when asked. ClassCheck works from a Site, which names
 * the component being checked and carries the callbacks for values, targets and reports. Questions
 * and failures about a field both go through locate(), so a message points at the same JSON value
 * the check looked at.
 */
#include "platform/content/class_check.h"

#include <cctype>

#include "platform/content/json.h"
#include "platform/content/scene_file.h"
#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/reflection.h"

namespace ph {

// --- PlacedObject ------------------------------------------------------------------------

namespace {
// The index is not tested, so an object must name a real node before it is asked anything;
// valuesOf() tests its object first for this reason.
const PlanNode& nodeOf(const ScenePlan* plan, int node) { return plan->nodes[size_t(node)]; }
}  // namespace

const std::string& PlacedObject::name() const { return nodeOf(plan_, node_).name; }
const std::string& PlacedObject::path() const { return nodeOf(plan_, node_).path; }
const std::string& PlacedObject::tag() const { return nodeOf(plan_, node_).tag; }
int PlacedObject::layer() const { return nodeOf(plan_, node_).layer; }
bool PlacedObject::activeSelf() const { return nodeOf(plan_, node_).active; }
PlacedObject PlacedObject::parent() const { return {plan_, nodeOf(plan_, node_).parent}; }
int PlacedObject::childCount() const { return int(nodeOf(plan_, node_).children.size()); }
PlacedObject PlacedObject::child(int index) const { return {plan_, nodeOf(plan_, node_).children[size_t(index)]}; }
int PlacedObject::componentCount() const { return int(nodeOf(plan_, node_).components.size()); }

const ClassInfo& PlacedObject::componentClass(int index) const {
    return *nodeOf(plan_, node_).components[size_t(index)].cls;
}

bool PlacedObject::componentEnabled(int index) const { return nodeOf(plan_, node_).components[size_t(index)].enabled; }

// The first match in component order wins. The -1 for no match is what objectsWith() filters on.
int PlacedObject::findComponent(const ClassInfo& cls) const {
    auto& list = nodeOf(plan_, node_).components;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].cls->derivesFrom(cls)) return int(i);
    return -1;
}

// --- ClassCheck --------------------------------------------------------------------------

namespace {
const PlanComponent& componentOf(const ClassCheck::Site& s) {
    return s.plan->nodes[size_t(s.node)].components[size_t(s.component)];
}
}  // namespace

ClassCheck::ClassCheck(Site site) : site_(std::move(site)) {}
ClassCheck::~ClassCheck() = default;

PlacedObject ClassCheck::object() const { return {site_.plan, site_.node}; }
const ClassInfo& ClassCheck::placedClass() const { return *componentOf(site_).cls; }
const LayerTable& ClassCheck::layers() const { return *site_.layers; }

PlacedObject ClassCheck::find(std::string_view path) const {
    auto it = site_.plan->paths.find(std::string(path));
    // A path that several objects share names none of them for certain, so a count of 2 gives the
    // same empty object as an unknown path.
    if (it == site_.plan->paths.end() || it->second.count != 1) return {};
    return {site_.plan, it->second.node};
}

const Component* ClassCheck::valuesOf(PlacedObject o, int index) {
    // The plan must be this site's own, because a node index means nothing in another: node 3
    // there is a different object.
    if (!o || o.plan_ != site_.plan || index < 0 || index >= o.componentCount() || !site_.values) return nullptr;
    return site_.values(o.node_, index);
}

std::vector<PlacedObject> ClassCheck::objectsWith(const ClassInfo& cls) const {
    std::vector<PlacedObject> out;
    for (size_t i = 0; i < site_.plan->nodes.size(); ++i) {
        PlacedObject o(site_.plan, int(i));
        if (o.findComponent(cls) >= 0) out.push_back(o);
    }
    return out;
}

std::vector<PlacedObject> ClassCheck::objectsTagged(std::string_view tag) const {
    std::vector<PlacedObject> out;
    for (size_t i = 0; i < site_.plan->nodes.size(); ++i)
        if (site_.plan->nodes[i].tag == tag) out.emplace_back(site_.plan, int(i));
    return out;
}

// Walks "field", "field[2]", "field[0].to" through what the file writes.
ClassCheck::Found ClassCheck::locate(std::string_view where) const {
    const PlanComponent& pc = componentOf(site_);
    // Starts at the component's own line and scope, which the walk narrows as it finds values. A
    // path that leads nowhere thus still has a place to report: if "stops" holds 3 items,
    // "stops[5]" has no value but keeps the line of "stops".
    Found found{nullptr, pc.line, pc.scope};
    size_t end = where.find_first_of("[.");
    std::string_view field = where.substr(0, end);
    const JsonValue* v = nullptr;
    // There is no early exit, so when a field is assigned more than once the last assignment gives
    // both the value and the scope.
    for (auto& a : pc.assigns)
        if (a.field->name == field) {
            v = a.value;
            found.scope = a.scope;
        }
    // For "field[0].to" the passes stand at "[", at "." and past the end, and only that last one
    // sets the value. A plain "field" has end at npos and finishes on the first pass; a null v
    // stops the walk with no value.
    for (size_t at = end; v; ) {
        found.line = v->line;
        if (at == std::string_view::npos || at >= where.size()) {
            found.value = v;
            break;
        }
        if (where[at] == '[') {
            size_t close = where.find(']', at);
            if (close == std::string_view::npos) break;
            size_t index = 0;
            // Expects only decimal digits between the brackets: "[12]" makes 1, then 1 * 10 + 2 =
            // 12.
            for (size_t i = at + 1; i < close; ++i) index = index * 10 + size_t(where[i] - '0');
            // An index past the end, or a value that is not an array, ends the walk.
            v = v->isArray() && index < v->size() ? &v->items()[index] : nullptr;
            at = close + 1;
        } else {
            size_t next = where.find_first_of("[.", at + 1);
            std::string name(where.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1));
            v = v->isObject() ? v->find(name) : nullptr;
            at = next;
        }
    }
    return found;
}

bool ClassCheck::written(std::string_view where) const { return locate(where).value != nullptr; }

PlacedTarget ClassCheck::target(std::string_view where) const {
    Found f = locate(where);
    auto* v = static_cast<const JsonValue*>(f.value);
    // A field that is unwritten or holds something other than a string gives an empty target, not
    // a failure; a check that needs one has to call fail() itself.
    if (!v || !v->isString() || !site_.resolve) return {};
    // Resolved in the scope of the assignment, which can differ from the component's own.
    return site_.resolve(f.scope, v->asString());
}

void ClassCheck::fail(std::string_view where, std::string_view problem) {
    // The field need not be written: locate() then falls back to the component's line, so a
    // missing value can be reported too.
    Found f = locate(where);
    ++failures_;
    site_.report(f.scope, f.line, placedClass().name + "." + std::string(where) + ": " + std::string(problem));
}

void ClassCheck::fail(std::string_view problem) {
    const PlanComponent& pc = componentOf(site_);
    ++failures_;
    site_.report(pc.scope, pc.line, placedClass().name + ": " + std::string(problem));
}

}  // namespace ph
