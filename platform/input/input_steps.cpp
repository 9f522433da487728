// Input's script steps: key, button, axis, touches. They feed Input as the window's
// events would, at the Input point of the frame the step runs in. docs/scripting.md
// describes them for QA.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/content/scene_check.h"
#include "platform/core/world.h"
#include "platform/script/script_step.h"
#include "platform/input/input.h"

namespace ph {

namespace {

using Status = StepAction::Status;

template <size_t N>
std::vector<std::string> namesOf(const char* const (&names)[N]) {
    return {std::begin(names), std::end(names)};
}

// On null the step has already been failed with a message, so a caller only returns
// Status::Failed.
Input* inputOf(StepRun& r) {
    Input* in = r.world().service<Input>();
    if (!in) r.fail("this world has no input service");
    return in;
}

// "held": true or false; `fallback` when left out.
bool heldOf(StepParse& p, bool fallback, bool& out) {
    // Written before the lookup, so a step without "held" succeeds with the caller's default: true
    // for key, false for button. A false return means the error is already reported and the parser
    // must give up the step.
    out = fallback;
    const JsonValue* h = p.step().find("held");
    if (!h) return true;
    if (!h->isBool()) {
        p.error(*h, "\"held\" is true or false; got " + h->dump());
        return false;
    }
    out = h->asBool();
    return true;
}

// --- key -----------------------------------------------------------------------------

class KeyStep : public StepAction {
public:
    // Only a starting value: parseKey() hands out a step only after keyByName() has accepted a
    // name and filled this in.
    Key key = Key::LeftShift;
    bool held = true;
    Status run(StepRun& r) const override {
        Input* in = inputOf(r);
        if (!in) return Status::Failed;
        // The key stays as set through later frames, since Input::render() releases no keys; a
        // script lets go with another key step that has "held": false.
        in->setKey(key, held);
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseKey(StepParse& p) {
    const JsonValue& v = p.value();
    auto s = std::make_unique<KeyStep>();
    if (!v.isString() || !keyByName(v.asString(), s->key)) {
        std::vector<std::string> names;
        for (int k = 0; k < int(Key::Count); ++k) names.push_back(keyName(Key(k)));
        std::string hint = v.isString() ? didYouMean(v.asString(), names) : std::string();
        return p.error(v, "key takes a key name, as \"LeftShift\"; got " + v.dump() +
                              (hint.empty() ? " (keys: " + nameList(names, 20) + ")" : hint));
    }
    if (!heldOf(p, true, s->held)) return nullptr;
    return s;
}
PH_SCRIPT_STEP("key", &parseKey, {"held"});

// --- button --------------------------------------------------------------------------

class ButtonStep : public StepAction {
public:
    std::string name;
    bool hasHeld = false, held = false;
    Status run(StepRun& r) const override {
        Input* in = inputOf(r);
        if (!in) return Status::Failed;
        // With "held" the state lasts until fed again; without it, a button that was up goes down
        // for one frame. A bare {"button": "Jump"} run in frame 12 makes buttonDown() true in
        // frame 12, and render() releases it at the end, so button() is false in frame 13.
        if (hasHeld) in->setButton(name, held);
        else in->pressButton(name);
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseButton(StepParse& p) {
    const JsonValue& v = p.value();
    if (!v.isString() || !Input::isButton(v.asString())) {
        auto names = namesOf(Input::kButtons);
        std::string hint = v.isString() ? didYouMean(v.asString(), names) : std::string();
        return p.error(v, "button takes a button name; got " + v.dump() +
                              (hint.empty() ? " (buttons: " + nameList(names) + ")" : hint));
    }
    auto s = std::make_unique<ButtonStep>();
    s->name = v.asString();
    // heldOf() yields false both for a missing "held" and for an explicit false, so presence is
    // recorded apart; otherwise a release would run as a press.
    s->hasHeld = p.step().find("held") != nullptr;
    if (!heldOf(p, false, s->held)) return nullptr;
    return s;
}
PH_SCRIPT_STEP("button", &parseButton, {"held"});

// --- axis ----------------------------------------------------------------------------

class AxisStep : public StepAction {
public:
    std::vector<std::pair<std::string, float>> values;
    Status run(StepRun& r) const override {
        Input* in = inputOf(r);
        if (!in) return Status::Failed;
        // Axes left out of the step keep the value they had, so stopping takes an explicit 0.
        for (auto& [name, v] : values) in->setAxis(name, v);
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseAxis(StepParse& p) {
    const JsonValue& v = p.value();
    p.setLabel("axis " + v.dump());
    if (!v.isObject() || v.size() == 0)
        return p.error(v, "axis takes an object of axis names and values -1..1, as {\"Horizontal\": 1, \"Vertical\": 0}");
    auto s = std::make_unique<AxisStep>();
    auto names = namesOf(Input::kAxes);
    for (auto& [name, value] : v.members()) {
        if (!Input::isAxis(name)) {
            std::string hint = didYouMean(name, names);
            return p.error(value, "no axis \"" + name + "\"" + (hint.empty() ? " (axes: " + nameList(names) + ")" : hint));
        }
        // Rejected here because setAxis() would quietly clamp: 1.5 would otherwise run as 1 and
        // hide the mistake in the script.
        if (!value.isNumber() || value.asNumber() < -1 || value.asNumber() > 1)
            return p.error(value, "axis \"" + name + "\" takes a number from -1 to 1; got " + value.dump());
        s->values.emplace_back(name, float(value.asNumber()));
    }
    return s;
}
PH_SCRIPT_STEP("axis", &parseAxis);

// --- touches ---------------------------------------------------------------------------

class TouchesStep : public StepAction {
public:
    std::vector<Touch> touches;
    Status run(StepRun& r) const override {
        Input* in = inputOf(r);
        if (!in) return Status::Failed;
        // Hands over the whole list, so a finger that was down and is left out counts as lost, and
        // an empty array drops them all. In frames without a touches step, fingers still down
        // carry over as stationary. Began at [100, 200] and then moved to [110, 195] gives a delta
        // of (10, -5), worked out by setTouches().
        in->setTouches(touches);
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseTouches(StepParse& p) {
    const JsonValue& v = p.value();
    p.setLabel("touches");
    if (!v.isArray())
        return p.error(v, "touches takes this frame's list, as [{\"id\": 0, \"phase\": \"began\", \"at\": [x, y]}]; got " +
                              v.dump());
    auto s = std::make_unique<TouchesStep>();
    for (const JsonValue& t : v.items()) {
        if (!t.isObject()) return p.error(t, "a touch is {\"id\": 0, \"phase\": \"began\", \"at\": [x, y]}; got " + t.dump());
        Touch touch;
        const JsonValue *id = t.find("id"), *phase = t.find("phase"), *at = t.find("at");
        // Runs before the required keys are tested, so a misspelt "phse" is reported by its own
        // name and not as a missing "phase".
        for (auto& [k, m] : t.members())
            if (k != "id" && k != "phase" && k != "at")
                return p.error(m, "unknown key \"" + k + "\" in a touch" + didYouMean(k, {"id", "phase", "at"}) +
                                      " (a touch has id, phase, at)");
        if (!id || !id->isInt() || id->asNumber() < 0) return p.error(id ? *id : t, "a touch needs \"id\": a whole number >= 0");
        touch.fingerId = int(id->asNumber());
        // setTouches() pairs touches with the previous list by finger id, so two entries with one
        // id would both take their delta from the same old position.
        if (std::any_of(s->touches.begin(), s->touches.end(), [&](const Touch& o) { return o.fingerId == touch.fingerId; }))
            return p.error(*id, "finger " + id->dump() + " is in the list twice");
        if (!phase || !phase->isString() || !touchPhaseByName(phase->asString(), touch.phase))
            return p.error(phase ? *phase : t,
                           "a touch needs \"phase\": \"began\", \"moved\", \"stationary\", \"ended\" or \"cancelled\"");
        // The size is checked before the elements are indexed, so a short array gives an error and
        // not an out-of-range read.
        if (!at || !at->isArray() || at->size() != 2 || !at->items()[0].isNumber() || !at->items()[1].isNumber())
            return p.error(at ? *at : t, "a touch needs \"at\": [x, y] in screen px from the bottom left");
        touch.position = {float(at->items()[0].asNumber()), float(at->items()[1].asNumber())};
        s->touches.push_back(touch);
    }
    return s;
}
PH_SCRIPT_STEP("touches", &parseTouches);

}  // namespace

}  // namespace ph
