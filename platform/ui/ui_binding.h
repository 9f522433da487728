#pragma once
// A UI binding: one operation a button press, a pointer event or a slider change calls.
// In a scene file:
//
//   "onClick": [ { "target": "Canvas/Menu#UI", "op": "OnSelectLevel", "arg": 3 },
//                { "target": "Canvas/Menu#UI", "op": "OnPlay" } ]
//
// The operation takes no argument, or one whole number given as "arg". The content
// check rejects a binding whose target does not resolve or whose operation is missing
// or takes other arguments.
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace ph {

class ClassCheck;
class Component;
class Object;
class World;
class JsonValue;

struct UiBinding {
    static constexpr int kNoArg = INT_MIN;  // "arg" left out

    Ref<Component> target;  // the receiver: "Path#Class"
    std::string op;         // an operation of the receiver's class
    int arg = kNoArg;       // passed when the operation takes one int
};

// Calls the bindings in order. A binding whose receiver is gone is skipped without a
// trace of it; an operation that throws is logged in one line and the rest still run.
// With `calls`, appends "Path#Class.Op(arg)" for each binding called.
void callBindings(World& world, const std::vector<UiBinding>& bindings, JsonValue* calls = nullptr);

// What a UI event does with its bindings: calls them and writes the trace's "ui"
// event, {"action": "click", "path": "Canvas/Menu/Play", "calls": ["Canvas/Menu#UI.OnPlay()"]},
// after the four common fields. `action` is "click", "down", "up" or "change".
void fireBindings(World& world, const char* action, const Object& element, const std::vector<UiBinding>& bindings);

// Checks one binding against its receiver's class: the operation exists (a
// did-you-mean when it does not) and takes what the binding gives: an int when "arg"
// is written, nothing when it is not. Empty when it is good; `atArg` tells whether the
// problem lies with "arg" rather than "op".
std::string checkBinding(const ClassInfo& receiver, const UiBinding& b, bool argWritten, bool& atArg);

// The content check of a list field of bindings ("onClick"): every binding names a
// target and an operation its class has, with the argument it takes.
void checkBindings(ClassCheck& check, const std::string& field, const std::vector<UiBinding>& bindings);

}  // namespace ph
