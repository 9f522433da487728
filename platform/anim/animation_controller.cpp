/*
 * Runs a controller's states on one object: each step moves time on, delivers clip events, picks a
 * transition, then writes the pose and the parameters that curves drive. onEnable() registers with
 * the service and enters the default state, after which Anim calls advance(). The playhead cur_ is
 * the state being played or left, and next_ is the one being blended into while blending_ is set.
 * Parameters of every type are floats in params_, where setters, conditions and curves meet. A
 * change of generation_ tells a step in progress that an event has stopped or restarted the
 * controller.
 */
#include "platform/anim/animation_controller.h"

#include <algorithm>

#include "platform/anim/anim.h"
#include "platform/anim/anim_check.h"
#include "platform/content/class_check.h"
#include "platform/content/scene_check.h"
#include "platform/core/reflection.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"

namespace ph {

PH_COMPONENT(AnimationController, PH_FIELD(controller), PH_OP(setBool), PH_OP(setFloat), PH_OP(setTrigger),
             PH_OP(resetTrigger), PH_PROPERTY(state), PH_PROPERTY(inTransition), PH_CHECK(checkContent));

// --- lifecycle ---------------------------------------------------------------------

void AnimationController::onEnable() {
    anim_ = world().service<Anim>();
    if (anim_) anim_->add(*this);
    else log(object().path() + " (AnimationController): no animation service in this program; it stands still");
    // Each enabling starts again from the default state, but the parameters keep their values, as
    // bind() fills them only once. Without the service the first pose is still written.
    if (bind()) enter(data_->defaultState);
}

void AnimationController::onDisable() {
    if (anim_) anim_->remove(*this);
    anim_ = nullptr;
    cur_ = Playhead();
    next_ = Playhead();
    blending_ = false;
    // Lets advanceHead() notice a disable made inside a clip event, even if the component has been
    // enabled again by the time that event returns.
    ++generation_;
}

AnimationController::~AnimationController() {
    if (anim_) anim_->remove(*this);
}

// Builds the runtime tables on first need, from onEnable() or from a parameter call that comes
// earlier. bound_ is set before the lookup, so a failure is logged once and is final: data given
// later, or another controller asset, is not picked up.
bool AnimationController::bind() const {
    if (bound_) return data_ != nullptr;
    bound_ = true;
    data_ = controllerData(controller.get());
    if (!data_) {
        log(object().path() + " (AnimationController): controller " + controller.name() +
            " has no data (none given, or its file did not check); it does nothing");
        return false;
    }
    const ControllerData& d = *data_;
    // A trigger starts unset, whatever initial value its declaration holds.
    for (const ParamDecl& p : d.parameters) params_.push_back(p.type == ParamType::Trigger ? 0.0f : p.initial);
    clips_.resize(d.states.size());
    curveCursors_.resize(d.states.size());
    for (size_t i = 0; i < d.states.size(); ++i) {
        // All the clips share one slot table, so two states that animate the same property can be
        // matched by slot number in a blend.
        clips_[i].bind(clipData(d.states[i].clip), slots_, object());
        curveCursors_[i].assign(d.states[i].curves.size(), 0);
    }
    // Needs a pass of its own: the slot count is final only once the last clip is bound.
    for (auto& c : clips_) c.indexSlots(slots_.size());
    // Sized here once, so that starting a blend and stepping it need not grow these buffers.
    fromVec3_.resize(slots_.size());
    fromRotation_.resize(slots_.size());
    fromParams_.resize(params_.size());
    curveA_.resize(params_.size());
    curveB_.resize(params_.size());
    curveHas_.assign(params_.size(), 0);
    return true;
}

// --- parameters --------------------------------------------------------------------

int AnimationController::parameter(std::string_view name, ParamType type, const char* what) const {
    // Returns -1 for each kind of failure, after logging the reason; callers then leave params_
    // alone or give a default.
    if (!bind()) {
        log(object().path() + " (AnimationController) " + what + ": no parameter \"" + std::string(name) +
            "\" (the controller has no data); nothing changes");
        return -1;
    }
    int i = data_->parameterIndex(name);
    if (i < 0) {
        std::vector<std::string> names;
        for (auto& p : data_->parameters) names.push_back(p.name);
        log(object().path() + " (AnimationController) " + what + ": no parameter \"" + std::string(name) + "\"" +
            didYouMean(name, names) + " (parameters: " + (names.empty() ? std::string("none") : nameList(names)) +
            "); nothing changes");
        return -1;
    }
    ParamType has = data_->parameters[size_t(i)].type;
    if (has != type) {
        log(object().path() + " (AnimationController) " + what + ": \"" + std::string(name) + "\" is a " +
            paramTypeName(has) + " parameter, not a " + paramTypeName(type) + "; nothing changes");
        return -1;
    }
    return i;
}

void AnimationController::setBool(const std::string& name, bool value) {
    if (int i = parameter(name, ParamType::Bool, "setBool"); i >= 0) params_[size_t(i)] = value ? 1.0f : 0.0f;
}

void AnimationController::setFloat(const std::string& name, float value) {
    if (int i = parameter(name, ParamType::Float, "setFloat"); i >= 0) params_[size_t(i)] = value;
}

void AnimationController::setTrigger(const std::string& name) {
    // Setting it twice before a transition consumes it counts once.
    if (int i = parameter(name, ParamType::Trigger, "setTrigger"); i >= 0) params_[size_t(i)] = 1;
}

void AnimationController::resetTrigger(const std::string& name) {
    if (int i = parameter(name, ParamType::Trigger, "resetTrigger"); i >= 0) params_[size_t(i)] = 0;
}

bool AnimationController::getBool(std::string_view name) const {
    int i = parameter(name, ParamType::Bool, "getBool");
    return i >= 0 && params_[size_t(i)] != 0;
}

float AnimationController::getFloat(std::string_view name) const {
    int i = parameter(name, ParamType::Float, "getFloat");
    return i >= 0 ? params_[size_t(i)] : 0.0f;
}

// Asks without logging a missing name, unlike the getters.
bool AnimationController::hasParameter(std::string_view name) const { return bind() && data_->parameterIndex(name) >= 0; }

// --- state -------------------------------------------------------------------------

bool AnimationController::isInTransition(int layer) const {
    if (layer != 0) {
        log(object().path() + " (AnimationController) isInTransition: no layer " + std::to_string(layer) +
            " (a controller has layer 0 only)");
        return false;
    }
    return blending_;
}

const std::string& AnimationController::stateName() const {
    static const std::string none;
    // A blend counts as being in its target already, so the name and the time both switch when the
    // blend begins, not when it ends.
    const Playhead& h = blending_ ? next_ : cur_;
    return h.state >= 0 && data_ ? data_->states[size_t(h.state)].name : none;
}

double AnimationController::stateTime() const { return (blending_ ? next_ : cur_).time; }

void AnimationController::traceState() const {
    if (Trace* trace = world().trace())
        trace->event("state", {{"path", JsonValue::string(object().path())}, {"state", JsonValue::string(stateName())}});
}

// Shows the state's first pose and curve values at once. begunFrame_ then keeps a motion step
// later in the same frame from advancing it, and the raised generation_ ends any step that was
// under way.
void AnimationController::enter(int state) {
    cur_ = Playhead{state, 0, true};
    next_ = Playhead();
    blending_ = false;
    begunFrame_ = world().time().frame;
    ++generation_;
    writePose();
    writeCurves();
    traceState();
}

// Clears only the triggers this transition tested; others stay set for later ones. It is called
// after the step's events and before its pose, so the new state is shown at time 0 in this same
// step and moves on in the next.
void AnimationController::begin(const Transition& t) {
    for (const Condition& c : t.conditions)
        if (c.kind == ConditionKind::Set) params_[size_t(c.parameter)] = 0;  // consumed
    if (!(t.duration > 0)) {
        cur_ = Playhead{t.to, 0, true};
        traceState();
        return;
    }
    // Records every slot, because the target may animate something the state being left does not;
    // writePose() then blends from this value.
    for (size_t s = 0; s < slots_.size(); ++s) {
        if (slots_.property(int(s)) == TrackProperty::Rotation) fromRotation_[s] = slots_.readRotation(int(s));
        else fromVec3_[s] = slots_.readVec3(int(s));
    }
    fromParams_ = params_;  // same size: no allocation
    next_ = Playhead{t.to, 0, true};
    blending_ = true;
    blendTime_ = 0;
    blendDuration_ = t.duration;
    traceState();
}

bool AnimationController::holds(const Transition& t) const {
    // A negative exit time means none. The head's running time is compared, not clipTime(): an
    // exit time of 1.5 is met once the state has run 1.5 s, whatever the clip's length.
    if (t.exitTime >= 0 && cur_.time < double(t.exitTime) - kClipTolerance) return false;
    // All conditions must hold, so a transition with no conditions and no exit time is taken at
    // the first chance.
    for (const Condition& c : t.conditions) {
        float v = params_[size_t(c.parameter)];
        bool ok = false;
        switch (c.kind) {
            case ConditionKind::IsTrue: ok = v != 0; break;
            case ConditionKind::IsFalse: ok = v == 0; break;
            // Strict on both sides: a value of 0.5 against a threshold of 0.5 is neither above nor
            // below.
            case ConditionKind::Above: ok = v > c.threshold; break;
            case ConditionKind::Below: ok = v < c.threshold; break;
            case ConditionKind::Set: ok = v != 0; break;
        }
        if (!ok) return false;
    }
    return true;
}

void AnimationController::tryTransitions() {
    const ControllerData& d = *data_;
    // These come before the state's own transitions, and the first that holds wins. Those leading
    // to the current state are passed over, or a condition that stays true would restart it every
    // step.
    for (const Transition& t : d.anyState)
        if (t.to != cur_.state && holds(t)) return begin(t);
    // No such exception here: a state may name itself as target and so start over.
    for (const Transition& t : d.states[size_t(cur_.state)].transitions)
        if (holds(t)) return begin(t);
}

double AnimationController::clipTime(const Playhead& h) const {
    const ClipData* clip = clips_[size_t(h.state)].clip();
    // A state without clip data still has a running time, so its curves can move.
    return clip ? clip->clipTime(h.time) : h.time;
}

// --- the step ----------------------------------------------------------------------

bool AnimationController::advanceHead(Playhead& h, float dt, uint32_t generation) {
    const double from = h.time;
    const bool first = h.first;
    h.time += dt;
    // The head is brought up to date before any event runs, because an event may disable or
    // restart the controller and so overwrite `h`. Do not write to `h` after the events.
    h.first = false;
    const ClipData* clip = clips_[size_t(h.state)].clip();
    if (!clip) return true;
    bool goOn = true;
    clip->forEachEventReached(from, h.time, first, [&](const ClipEvent& e) {
        goOn = callClipEvent(*this, e) && generation_ == generation;
        return goOn;
    });
    return goOn;
}

void AnimationController::advance(float dt, uint64_t frame) {
    if (cur_.state < 0 || !data_ || begunFrame_ == frame) return;
    // Taken once for both heads, so a restart caused by either one's events is noticed.
    const uint32_t generation = generation_;
    // 1. times, and the events they reach (the state left first, during a blend)
    if (!advanceHead(cur_, dt, generation)) return;
    if (blending_) {
        // Leaving early skips the pose as well: the controller was either stopped or restarted,
        // and enter() has written the new pose itself.
        if (!advanceHead(next_, dt, generation)) return;
        // With a duration of 0.25 s and steps of 0.1 s, the step that begins the blend has weight
        // 0, the next two 0.4 and 0.8, and the third reaches 0.3 s and ends it.
        blendTime_ += dt;
        // 2. a blend that has run its duration ends
        if (blendTime_ >= double(blendDuration_) - kClipTolerance) {
            // The target keeps the time it gathered during the blend, so its clip runs on without
            // a jump.
            cur_ = next_;
            next_ = Playhead();
            // Transitions are looked for again in this same step. During a blend none are, so a
            // trigger set meanwhile waits in params_.
            blending_ = false;
        }
    }
    // 3. transitions
    if (!blending_) tryTransitions();
    // 4. the pose, then the curves
    writePose();
    // Comes after the transitions, so a condition on a parameter driven by a curve sees the value
    // written in the step before.
    writeCurves();
}

void AnimationController::writePose() {
    if (!blending_) {
        clips_[size_t(cur_.state)].apply(slots_, float(clipTime(cur_)));
        return;
    }
    // The division is sound because begin() starts a blend only for a duration above 0.
    const float w = float(std::clamp(blendTime_ / double(blendDuration_), 0.0, 1.0));
    BoundClip& from = clips_[size_t(cur_.state)];
    BoundClip& to = clips_[size_t(next_.state)];
    // A target without clip data writes nothing, so the object keeps its present pose through the
    // blend.
    if (!to) return;
    const float ta = float(clipTime(cur_)), tb = float(clipTime(next_));
    // Only the target's tracks are walked. What only the state being left animates stops where it
    // was when the blend began.
    const size_t tracks = to.clip()->tracks.size();
    for (size_t j = 0; j < tracks; ++j) {
        const int slot = to.slotOf(int(j));
        if (slot < 0) continue;
        // -1 when the clip being left has no track for this slot; the value recorded by begin()
        // then stands in for it.
        const int k = from ? from.trackOf(slot) : -1;
        if (slots_.property(slot) == TrackProperty::Rotation) {
            Quat a = k >= 0 ? from.sampleRotation(k, ta) : fromRotation_[size_t(slot)];
            slots_.writeRotation(slot, mixRotation(a, to.sampleRotation(int(j), tb), w));
        } else {
            Vec3 a = k >= 0 ? from.sampleVec3(k, ta) : fromVec3_[size_t(slot)];
            slots_.writeVec3(slot, mixVec3(a, to.sampleVec3(int(j), tb), w));
        }
    }
}

void AnimationController::writeCurves() {
    const ControllerData& d = *data_;
    auto value = [&](const Playhead& h, size_t i) {
        const FloatCurve& c = d.states[size_t(h.state)].curves[i];
        // A negative `over` means the curve runs along the state's clip time; otherwise it runs
        // along the current value of that parameter.
        float x = c.over < 0 ? float(clipTime(h)) : params_[size_t(c.over)];
        return c.sample(x, curveCursors_[size_t(h.state)][i]);
    };
    const auto& curves = d.states[size_t(cur_.state)].curves;
    if (!blending_) {
        // Written one by one, so a curve over a parameter that an earlier curve in the list drives
        // sees the new value. In a blend, results are gathered first and every curve reads the
        // values from before this write.
        for (size_t i = 0; i < curves.size(); ++i) params_[size_t(curves[i].parameter)] = value(cur_, i);
        return;
    }
    const float w = float(std::clamp(blendTime_ / double(blendDuration_), 0.0, 1.0));
    for (size_t i = 0; i < curves.size(); ++i) {
        curveA_[size_t(curves[i].parameter)] = value(cur_, i);
        // Bit 1 marks a value from the state being left, bit 2 one from the target; parameters
        // with neither are not touched.
        curveHas_[size_t(curves[i].parameter)] |= 1;
    }
    const auto& into = d.states[size_t(next_.state)].curves;
    for (size_t i = 0; i < into.size(); ++i) {
        curveB_[size_t(into[i].parameter)] = value(next_, i);
        curveHas_[size_t(into[i].parameter)] |= 2;
    }
    for (size_t p = 0; p < params_.size(); ++p) {
        if (!curveHas_[p]) continue;
        // A side without a curve uses the value held when the blend began. Using params_ here
        // would feed each step's blended result into the next.
        float a = curveHas_[p] & 1 ? curveA_[p] : fromParams_[p];
        float b = curveHas_[p] & 2 ? curveB_[p] : fromParams_[p];
        // From 2 to 4 at weight 0.25 this gives 2.5.
        params_[p] = a + (b - a) * w;
        // Cleared for the next step, which expects to start with no marks.
        curveHas_[p] = 0;
    }
}

// --- scripts and content -------------------------------------------------------------

JsonValue AnimationController::scriptValue() const {
    // Null while no state is entered, as when disabled or without data; during a blend it is the
    // target's name.
    return cur_.state >= 0 ? JsonValue::string(stateName()) : JsonValue::null();
}

bool AnimationController::readProperty(std::string_view name, JsonValue& out) const {
    if (name == "state") {
        out = scriptValue();
        return true;
    }
    if (name == "inTransition") {
        out = JsonValue::boolean(blending_);
        return true;
    }
    return false;
}

void AnimationController::checkContent(ClassCheck& check) const {
    if (!controller) {
        check.fail("controller", "is required: an animation controller (\"anim/Door\", a .controller.json)");
        return;
    }
    auto data = controllerData(controller.get());
    if (!data) return;  // its file's faults were reported when the content opened
    std::vector<const Asset*> checked;  // a clip two states share is checked once
    for (const ControllerState& s : data->states) {
        // States without a clip have nothing to check. For a shared clip, the message names the
        // first state that uses it.
        if (!s.clip || std::find(checked.begin(), checked.end(), s.clip) != checked.end()) continue;
        checked.push_back(s.clip);
        checkClipOnObject(check, "controller", s.clip, "state \"" + s.name + "\" of " + data->file);
    }
}

}  // namespace ph
