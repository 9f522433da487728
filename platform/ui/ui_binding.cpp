/*
 * Runs the operations that UI events are bound to, and checks such bindings against the classes of
 * their receivers. At run time fireBindings wraps callBindings, which looks each operation up by
 * name in the receiver's ClassInfo, calls it and collects what was called for the trace. At check
 * time checkBindings walks a list field and passes each resolved entry to checkBinding, which
 * returns the problem as text. Both paths accept the same two signatures, no parameter or a single
 * Int, as told by takesInt.
 */
#include "platform/ui/ui_binding.h"

#include <exception>

#include "platform/content/class_check.h"
#include "platform/content/json.h"
#include "platform/content/scene_check.h"
#include "platform/core/component.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"

namespace ph {

PH_RECORD(UiBinding, PH_FIELD(target), PH_FIELD(op), PH_FIELD(arg));

namespace {

bool takesInt(const OpInfo& op) { return op.params.size() == 1 && op.params[0].kind == ParamKind::Int; }

// The argument shows only when `op` takes an int: arg 3 gives "Canvas/Menu#UI.OnSelectLevel(3)".
// With a null `op` the parentheses stay empty whatever the binding holds.
std::string describe(const Component& c, const UiBinding& b, const OpInfo* op) {
    std::string s = c.object().path() + "#" + c.className() + "." + b.op;
    s += op && takesInt(*op) ? "(" + std::to_string(b.arg) + ")" : "()";
    return s;
}

}  // namespace

void callBindings(World& world, const std::vector<UiBinding>& bindings, JsonValue* calls) {
    // A copy: an operation may rewrite the list it was called from.
    const std::vector<UiBinding> list = bindings;
    for (const UiBinding& b : list) {
        Component* c = b.target.get();
        // Tested on every turn rather than once before the loop, since an earlier binding of the
        // same list may have destroyed this receiver.
        if (!c || c->destroyed()) continue;  // the receiver is gone
        const OpInfo* op = c->classInfo().op(b.op);
        // The content check has made sure of both; a binding written in code may not have.
        if (!op || !(op->params.empty() || takesInt(*op))) {
            world.log("UI binding " + describe(*c, b, nullptr) + ": " + c->className() +
                      (op ? " takes other arguments" : " has no such operation") + "; skipped");
            continue;
        }
        // Pushed before the call, so an operation that throws is still listed.
        if (calls) calls->push(JsonValue::string(describe(*c, b, op)));
        OpArg arg;
        arg.kind = ParamKind::Int;
        // If the operation takes an int and the binding left "arg" out, this passes kNoArg.
        // checkBinding refuses that case in content, but a binding built in code reaches here
        // unchecked.
        arg.i = b.arg;
        try {
            op->call(c, &arg);
        } catch (const std::exception& e) {
            world.log(describe(*c, b, op) + " (UI binding): " + e.what());
        } catch (...) {
            world.log(describe(*c, b, op) + " (UI binding): unknown exception");
        }
    }
}

// Without a trace neither the path nor the call list is built, and the bindings run all the same.
void fireBindings(World& world, const char* action, const Object& element, const std::vector<UiBinding>& bindings) {
    Trace* trace = world.trace();
    JsonValue calls = JsonValue::array();
    std::string path = trace ? element.path() : std::string();  // before the calls: one may destroy it
    callBindings(world, bindings, trace ? &calls : nullptr);
    if (trace)
        trace->event("ui", {{"action", JsonValue::string(action)}, {"path", JsonValue::string(std::move(path))},
                            {"calls", std::move(calls)}});
}

std::string checkBinding(const ClassInfo& receiver, const UiBinding& b, bool argWritten, bool& atArg) {
    atArg = false;
    const OpInfo* op = receiver.op(b.op);
    // Tested ahead of the general "no operation" message, so that a name which does exist but is
    // kept for clip events gets its own explanation.
    if (!op && receiver.eventOp(b.op))
        return receiver.name + "." + b.op + " is called by clip events only; a binding cannot call it";
    if (!op) {
        if (b.op.empty()) return "\"op\" names the operation to call";
        std::vector<std::string> names;
        for (auto& o : receiver.ops)
            if (!o.eventsOnly) names.push_back(o.name);
        std::string hint = didYouMean(b.op, names);
        return receiver.name + " has no operation \"" + b.op + "\"" +
               (hint.empty() ? " (operations: " + (names.empty() ? std::string("none") : nameList(names)) + ")" : hint);
    }
    if (op->params.empty()) {
        // The one case that points at "arg": it is written but not wanted. A missing "arg" has no
        // field to point at, so it is reported at "op".
        atArg = argWritten;
        return argWritten ? receiver.name + "." + b.op + " takes no argument; remove \"arg\"" : std::string();
    }
    if (!takesInt(*op)) {
        std::string sig;
        for (auto& p : op->params) sig += (sig.empty() ? "" : ", ") + p.typeName;
        return receiver.name + "." + b.op + " takes (" + sig +
               "); a binding calls an operation with no argument or one whole number";
    }
    if (!argWritten) return receiver.name + "." + b.op + " takes a whole number: add \"arg\"";
    return {};
}

void checkBindings(ClassCheck& check, const std::string& field, const std::vector<UiBinding>& bindings) {
    for (size_t i = 0; i < bindings.size(); ++i) {
        const std::string where = field + "[" + std::to_string(i) + "]";
        PlacedTarget t = check.target(where + ".target");
        if (!t) {
            // A target written but naming nothing is reported by the reference check.
            if (!check.written(where + ".target")) check.fail(where, "names no target: write \"target\": \"Path#Class\"");
            continue;
        }
        // A target that names no class is accepted when its object has exactly one component,
        // which then has index 0. With two components, or none, the index is -1.
        int index = t.component >= 0 ? t.component : (t.object.componentCount() == 1 ? 0 : -1);
        if (index < 0) continue;  // ambiguous or empty: reported by the reference check
        bool atArg = false;
        std::string problem = checkBinding(t.object.componentClass(index), bindings[i], check.written(where + ".arg"), atArg);
        if (!problem.empty()) check.fail(where + (atArg ? ".arg" : ".op"), problem);
    }
}

}  // namespace ph
