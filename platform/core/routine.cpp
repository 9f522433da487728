/*
 * Ties a coroutine body to its RoutineState. Creating the body makes the state, which owns the
 * coroutine frame, while the promise only points back. Each wait then records in that state what
 * ends it and the frame it began in. The state's world must be set before the body first runs,
 * since waits read its clock.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/world.h"

namespace ph {

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

Routine Routine::promise_type::get_return_object() {
    auto s = std::make_shared<RoutineState>();
    s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    s->definer = definer;
    // A plain pointer, because a shared one would make state and frame keep each other alive.
    state = s.get();
    return Routine(std::move(s));
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Nothing throws through the frame loop: the routine ends with a log line.
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled to read its message; one not derived from
        // std::exception keeps the default text.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string owner = state && state->owner ? state->owner->object().path() + " (" + state->owner->className() + ")" : "?";
    debugLog("routine of " + owner + " ended by an exception: " + what);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    state_ = std::move(o.state_);
    return *this;
}

Routine::~Routine() = default;

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineState& s = *h.promise().state;
    s.wait = RoutineState::Wait::Routine;
    // Sharing ownership keeps the awaited state readable even when its other holders drop it.
    s.awaited = state_;
    s.waitFrame = s.world->time().frame;
}

void WaitSecondsAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineState& s = *h.promise().state;
    s.wait = RoutineState::Wait::Seconds;
    // A negative duration counts as zero: at game time 10, -2 is due at 10.
    s.due = dueTicks(s.world->time().game + (seconds > 0 ? seconds : 0));
    s.waitFrame = s.world->time().frame;
}

void NextFrameAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineState& s = *h.promise().state;
    s.wait = RoutineState::Wait::Frame;
    s.waitFrame = s.world->time().frame;
}

void WaitUntilAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState& s = *h.promise().state;
    s.wait = RoutineState::Wait::Until;
    s.until = std::move(condition);
    s.waitFrame = s.world->time().frame;
}

}  // namespace ph
