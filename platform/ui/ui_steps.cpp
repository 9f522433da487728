// The UI's script steps: click, tap, press, release, drag. They press the script's own
// pointer through hit testing, inside the step, so the bindings a press calls have run
// before the next step of that frame. docs/scripting.md describes them for QA.
#include <cmath>
#include <string>

#include "platform/core/world.h"
#include "platform/script/expr.h"
#include "platform/script/script_step.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"

namespace ph {

namespace {

using Status = StepAction::Status;

// Null means the run is already failed with a message, so callers return Status::Failed and add
// nothing.
Ui* uiOf(StepRun& r) {
    Ui* ui = r.world().service<Ui>();
    if (!ui) r.fail("this world has no UI");
    return ui;
}

// The object a step's path names, inactive ones too (so a refusal can say "hidden").
Object* named(StepRun& r, const std::string& path) {
    Object* o = findObjectByPath(r.world(), path);
    if (!o) r.fail("no object at path \"" + path + "\"");
    return o;
}

// The UI and the object at `path`; false, the run failed, when either is missing.
bool uiAndObject(StepRun& r, const std::string& path, Ui*& ui, Object*& o) {
    ui = uiOf(r);
    // The path is looked up only once a UI exists, so a world without one gets a single failure
    // message. A null `o` then stands for both failures, and true promises that both pointers are
    // set.
    o = ui ? named(r, path) : nullptr;
    return o != nullptr;
}

// --- click ---------------------------------------------------------------------------

class ClickStep : public StepAction {
public:
    std::string path;
    Status run(StepRun& r) const override {
        Ui* ui;
        Object* o;
        if (!uiAndObject(r, path, ui, o)) return Status::Failed;
        std::string why;
        // A refusal fails the step, with the reason the UI put in `why`. Unlike tap, this names
        // the object itself and gives no screen point.
        if (!ui->click(*o, why)) return r.fail("refused: " + why);
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseClick(StepParse& p) {
    const JsonValue& v = p.value();
    // An empty string is rejected here at parse time, before a run could look it up as a path.
    if (!v.isString() || v.asString().empty())
        return p.error(v, "click takes the path of an object with a Button, as \"Canvas/Menu/Play\"; got " + v.dump());
    auto s = std::make_unique<ClickStep>();
    s->path = v.asString();
    return s;
}
PH_SCRIPT_STEP("click", &parseClick);

// --- tap, press, release ----------------------------------------------------------------

// Where a pointer step acts: a screen point (px from the bottom left, y up), the centre
// of an element, or (release only) wherever the pointer is.
struct Where {
    // At most one flag is set; with both false, `path` names the element.
    bool atPoint = false, here = false;
    Vec2 point;
    std::string path;
};

// Fills `w` from the step's value, or reports the error and returns false. The forms are told
// apart by JSON type: two numbers make a point, a non-empty string a path.
bool parseWhere(StepParse& p, Where& w, bool allowHere) {
    const JsonValue& v = p.value();
    if (v.isArray() && v.size() == 2 && v.items()[0].isNumber() && v.items()[1].isNumber()) {
        w.atPoint = true;
        w.point = {float(v.items()[0].asNumber()), float(v.items()[1].asNumber())};
        p.setLabel(p.action() + " " + v.dump());
        return true;
    }
    if (v.isString() && !v.asString().empty()) {
        w.path = v.asString();
        return true;
    }
    // Only a literal true counts; false falls through to the error, as does true for tap and
    // press.
    if (allowHere && v.isBool() && v.asBool()) {
        w.here = true;
        return true;
    }
    p.error(v, p.action() + " takes [x, y] (screen px from the bottom left) or the path of a UI element" +
                   std::string(allowHere ? ", or true (where the press is)" : "") + "; got " + v.dump());
    return false;
}

// Turns a point or path into a screen position, failing the run itself when it can't. An element's
// centre is asked for as the step runs, so it is the position at that moment. The caller handles
// `here` first, because such a Where has no path to look up.
bool resolveWhere(StepRun& r, Ui& ui, const Where& w, Vec2& at) {
    if (w.atPoint) {
        at = w.point;
        return true;
    }
    Object* o = named(r, w.path);
    if (!o) return false;
    std::string why;
    if (!ui.centreOf(*o, at, why)) {
        r.fail(why);
        return false;
    }
    return true;
}

// Tap is a press and a release within one run; press leaves the pointer down for later steps. The
// step is const and holds no pointer state: that lives in the Ui under kScriptPointer, which is
// how a release finds an earlier press.
class PointerStep : public StepAction {
public:
    enum class Kind { Tap, Press, Release } kind = Kind::Tap;
    Where where;
    Status run(StepRun& r) const override {
        Ui* ui = uiOf(r);
        if (!ui) return Status::Failed;
        bool down = ui->pointerIsDown(Ui::kScriptPointer);
        // Both checks come before any pointer call, so a refused step leaves the pointer as it
        // was.
        if (kind != Kind::Release && down) return r.fail("the script's pointer is still pressed: release it first");
        if (kind == Kind::Release && !down) return r.fail("nothing is pressed: press first");
        Vec2 at;
        if (where.here) at = ui->pointerPosition(Ui::kScriptPointer);
        else if (!resolveWhere(r, *ui, where, at)) return Status::Failed;
        if (kind != Kind::Release) ui->pointerDown(Ui::kScriptPointer, at);
        if (kind != Kind::Press) {
            // A release away from the press moves the pointer there before letting go: pressed at
            // (100, 100) and released at [300, 100], it sends a move to (300, 100), then the up.
            // With `here` the positions are equal and no move is sent.
            if (!(ui->pointerPosition(Ui::kScriptPointer) == at)) ui->pointerMove(Ui::kScriptPointer, at);
            ui->pointerUp(Ui::kScriptPointer, at);
        }
        return Status::Done;
    }
};

// The kind is a template argument so that each action has its own plain function to register.
// Release alone accepts true as its place.
template <PointerStep::Kind K>
std::unique_ptr<StepAction> parsePointer(StepParse& p) {
    auto s = std::make_unique<PointerStep>();
    s->kind = K;
    // parseWhere has already reported the error, so null is enough here.
    if (!parseWhere(p, s->where, K == PointerStep::Kind::Release)) return nullptr;
    return s;
}
PH_SCRIPT_STEP("tap", &parsePointer<PointerStep::Kind::Tap>);
PH_SCRIPT_STEP("press", &parsePointer<PointerStep::Kind::Press>);
PH_SCRIPT_STEP("release", &parsePointer<PointerStep::Kind::Release>);

// --- drag --------------------------------------------------------------------------------

class DragStep : public StepAction {
public:
    std::string path;
    float to = 0;
    Status run(StepRun& r) const override {
        Ui* ui;
        Object* o;
        if (!uiAndObject(r, path, ui, o)) return Status::Failed;
        std::string why;
        Slider* s = nullptr;
        // canDrag also hands back the Slider in `s`, which is used only after it returned true.
        if (!ui->canDrag(*o, s, why)) return r.fail("refused: " + why);
        s->dragTo(to);
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseDrag(StepParse& p) {
    const JsonValue& v = p.value();
    if (!v.isString() || v.asString().empty())
        return p.error(v, "drag takes the path of an object with a Slider, as \"Canvas/Settings/Volume\"; got " + v.dump());
    // "to" is a key beside "drag" in the step, not part of its value. When it is missing, the
    // error points at the whole step; when it is no number, at "to" itself.
    const JsonValue* to = p.step().find("to");
    if (!to || !to->isNumber())
        return p.error(to ? *to : p.step(), "drag needs \"to\": the value the slider is dragged to");
    auto s = std::make_unique<DragStep>();
    s->path = v.asString();
    s->to = float(to->asNumber());
    return s;
}
PH_SCRIPT_STEP("drag", &parseDrag, {"to"});

}  // namespace

}  // namespace ph
