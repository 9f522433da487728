/*
 * Compares what a clip names with the placed object that is to play it, and reports each mismatch
 * through the ClassCheck. Track paths are resolved downwards from the object by below(); events
 * are looked up among the object's own components, not its children's. The remaining helpers
 * gather the names that make a message useful.
 */
#include "platform/anim/anim_check.h"

#include <string>
#include <vector>

#include "platform/anim/anim_assets.h"
#include "platform/content/class_check.h"
#include "platform/content/scene_check.h"
#include "platform/core/reflection.h"

namespace ph {

namespace {

// The placed object at `path` below `o` ("A/B"), or none.
PlacedObject below(PlacedObject o, std::string_view path) {
    // Takes one part per turn: "A/B" finds child A, then B below it, and ends with the path used
    // up. An empty path gives `o` itself; a missing part makes `o` none, which ends the loop.
    while (o && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        PlacedObject next;
        for (int i = 0; i < o.childCount() && !next; ++i)
            if (o.child(i).name() == name) next = o.child(i);
        o = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return o;
}

std::vector<std::string> childNames(PlacedObject o) {
    std::vector<std::string> out;
    for (int i = 0; o && i < o.childCount(); ++i) out.push_back(o.child(i).name());
    return out;
}

// The operations without arguments of the object's components: what an event may call.
std::vector<std::string> eventOperations(PlacedObject o) {
    std::vector<std::string> out;
    for (int i = 0; i < o.componentCount(); ++i)
        for (const OpInfo& op : o.componentClass(i).ops)
            if (op.params.empty()) out.push_back(op.name);
    return out;
}

// Uses the same test as callClipEvent(), eventOp() and no parameters, so that the check accepts
// what a run would call. Change the two together.
bool hasEventOperation(PlacedObject o, const std::string& name) {
    for (int i = 0; i < o.componentCount(); ++i)
        if (const OpInfo* op = o.componentClass(i).eventOp(name); op && op->params.empty()) return true;
    return false;
}

}  // namespace

void checkClipOnObject(ClassCheck& check, std::string_view where, const Asset* clip, std::string_view context) {
    std::shared_ptr<const ClipData> data = clipData(clip);
    if (!data) return;
    const PlacedObject self = check.object();
    // The bracket stays open on purpose: each message below closes it with the line number, as in
    // `:12)`.
    const std::string lead = (context.empty() ? std::string() : std::string(context) + ": ") + "clip \"" + clip->name + "\" (" +
                             data->file;
    for (const ClipTrack& t : data->tracks) {
        if (t.object.empty() || below(self, t.object)) continue;
        // Name the deepest part that is there, and what it holds.
        std::string_view path = t.object;
        // Tries ever longer prefixes: for "A/B/C" with only A present, A is found and "A/B" is
        // not, so the message lists A's children. The full path needs no try, since it has just
        // failed.
        PlacedObject parent = self;
        std::string reached = self.name();
        for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
            PlacedObject p = below(self, path.substr(0, slash));
            if (!p) break;
            parent = p;
            reached = self.name() + "/" + std::string(path.substr(0, slash));
        }
        std::vector<std::string> names = childNames(parent);
        check.fail(where, lead + ":" + std::to_string(t.line) + ") animates the " + trackPropertyName(t.property) + " of \"" +
                              t.object + "\", which " + self.name() + " lacks (" + reached + " holds " +
                              (names.empty() ? std::string("no children") : nameList(names)) + ")");
    }
    for (const ClipEvent& e : data->events) {
        if (hasEventOperation(self, e.operation)) continue;
        std::vector<std::string> ops = eventOperations(self);
        // A close match takes the place of the full list of operations in the message.
        std::string hint = didYouMean(e.operation, ops);
        check.fail(where, lead + ":" + std::to_string(e.line) + ") calls \"" + e.operation + "\" at " +
                              formatNumber(e.time, JsonValue::Precision::Float) + " s, but no component of " + self.name() +
                              " has an operation of that name without arguments" +
                              (hint.empty() ? " (operations: " + (ops.empty() ? std::string("none") : nameList(ops)) + ")" : hint));
    }
}

}  // namespace ph
