#include "platform/ui/ui_binding.h"

#include <exception>

#include "platform/content/json.h"
#include "platform/content/scene_check.h"
#include "platform/core/component.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"

namespace ph {

PH_RECORD(UiBinding, PH_FIELD(target), PH_FIELD(op), PH_FIELD(arg));

namespace {

std::string describe(const Component& c, const UiBinding& b) {
    std::string s = c.object().path() + "#" + c.className() + "." + b.op;
    s += b.arg == UiBinding::kNoArg ? "()" : "(" + std::to_string(b.arg) + ")";
    return s;
}

}  // namespace

void callBindings(World& world, const std::vector<UiBinding>& bindings, JsonValue* calls) {
    // A copy: an operation may rewrite the list it was called from.
    const std::vector<UiBinding> list = bindings;
    for (const UiBinding& b : list) {
        Component* c = b.target.get();
        if (!c || c->destroyed()) continue;  // the receiver is gone
        const OpInfo* op = c->classInfo().op(b.op);
        if (!op) {
            world.log("UI binding: " + c->className() + " has no operation \"" + b.op + "\"; skipped");
            continue;
        }
        if (calls) calls->push(JsonValue::string(describe(*c, b)));
        OpArg arg;
        arg.kind = ParamKind::Int;
        arg.i = b.arg == UiBinding::kNoArg ? 0 : b.arg;
        try {
            op->call(c, &arg);
        } catch (const std::exception& e) {
            world.log(describe(*c, b) + " (UI binding): " + e.what());
        } catch (...) {
            world.log(describe(*c, b) + " (UI binding): unknown exception");
        }
    }
}

void fireBindings(World& world, const char* action, const Object& element, const std::vector<UiBinding>& bindings) {
    Trace* trace = world.trace();
    JsonValue calls = JsonValue::array();
    std::string path = trace ? element.path() : std::string();  // before the calls: one may destroy it
    callBindings(world, bindings, trace ? &calls : nullptr);
    if (trace)
        trace->event("ui", {{"action", JsonValue::string(action)}, {"path", JsonValue::string(std::move(path))},
                            {"calls", std::move(calls)}});
}

std::string checkBinding(const ClassInfo& receiver, const UiBinding& b) {
    const OpInfo* op = receiver.op(b.op);
    if (!op) {
        std::vector<std::string> names;
        for (auto& o : receiver.ops) names.push_back(o.name);
        if (b.op.empty()) return "\"op\" names the operation to call";
        std::string hint = didYouMean(b.op, names);
        return receiver.name + " has no operation \"" + b.op + "\"" +
               (hint.empty() ? " (operations: " + (names.empty() ? std::string("none") : nameList(names)) + ")" : hint);
    }
    std::string sig;
    for (auto& p : op->params) sig += (sig.empty() ? "" : ", ") + p.typeName;
    bool takesInt = op->params.size() == 1 && op->params[0].kind == ParamKind::Int;
    if (op->params.empty()) {
        if (b.arg != UiBinding::kNoArg)
            return receiver.name + "." + b.op + " takes no argument; remove \"arg\"";
        return {};
    }
    if (!takesInt)
        return receiver.name + "." + b.op + " takes (" + sig +
               "); a binding calls an operation with no argument or one whole number";
    if (b.arg == UiBinding::kNoArg) return receiver.name + "." + b.op + " takes a whole number: add \"arg\"";
    return {};
}

}  // namespace ph
