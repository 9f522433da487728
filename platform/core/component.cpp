/*
 * Connects a component to its World: delayed calls, routines, logging and changes of the enabled
 * state are passed on to it, so object_ must be set before they are used. The per-frame base
 * callbacks instead remove the component from their own pass.
 */
#include "platform/core/component.h"

#include "platform/core/world.h"

namespace ph {

Component::~Component() {
    // The anchor is shared and can outlive the component; clearing its target keeps holders from
    // reaching a destroyed object.
    if (anchor_) anchor_->target = nullptr;
}

// The base versions run only for classes that do not override them: they take the
// component off that pass for good.
void Component::update() {
    callbacks_ &= uint8_t(~kUpdate);
    // passes_ is derived from callbacks_, so it must be recomputed once the bit is cleared.
    refreshPasses();
    object_->world().listsDirty_ = true;
}
void Component::lateUpdate() {
    callbacks_ &= uint8_t(~kLate);
    refreshPasses();
    object_->world().listsDirty_ = true;
}
void Component::onGui() {
    callbacks_ &= uint8_t(~kGui);
    refreshPasses();
    object_->world().listsDirty_ = true;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || dead_) return;
    // Stored before the world is told, so the world sees the new state when it handles the change.
    enabled_ = enabled;
    object_->world().componentEnabledChanged(*this);
}

const std::string& Component::className() const { return class_->name; }
World& Component::world() const { return object_->world(); }
const TimeState& Component::time() const { return object_->world().time(); }

void Component::invoke(std::string_view op, double seconds) { world().schedule(*this, op, seconds); }
void Component::cancelInvoke(std::string_view op) { world().cancelScheduled(*this, op, false); }
void Component::cancelAllInvokes() { world().cancelScheduled(*this, {}, true); }
bool Component::isInvoking(std::string_view op) const { return world().isScheduled(*this, op); }

RoutineHandle Component::startRoutine(Routine routine) { return world().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(const RoutineHandle& h) {
    // A handle without state, or one whose routine another component owns, is ignored.
    if (h.state() && h.state()->owner == this) world().stopRoutines(*this, h.state().get());
}
void Component::stopAllRoutines() { world().stopRoutines(*this); }

JsonValue Component::scriptValue() const { return JsonValue::string(className()); }
bool Component::readProperty(std::string_view, JsonValue&) const { return false; }
bool Component::writeProperty(std::string_view, const JsonValue&) { return false; }

void Component::log(std::string_view text) const { object_->world().log(text); }

}  // namespace ph
