#pragma once
// Timed routines: C++20 coroutines owned by a component. A routine body waits with
//   co_await waitSeconds(0.5);   // game time; frozen at time scale 0
//   co_await nextFrame();
//   co_await waitUntil([&] { return door->opened; });
//   co_await otherHandle;        // until another routine has ended
// Nothing it waits for ends in the frame the wait began.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace ph {

class Component;
class World;

struct RoutineState {
    enum class Wait { None, Seconds, Frame, Until, Routine };

    std::coroutine_handle<> handle;
    World* world = nullptr;
    Component* owner = nullptr;  // valid while the routine lives
    uint64_t startOrder = 0;     // resume order within a frame

    Wait wait = Wait::None;
    double due = 0;              // game seconds, for Wait::Seconds
    uint64_t waitFrame = 0;      // the frame the wait began in
    std::function<bool()> until;
    std::shared_ptr<RoutineState> awaited;

    bool running = false;  // inside a resume; its frame must not be destroyed now
    bool killed = false;   // end at its next suspension
    bool done = false;

    ~RoutineState();
};

template <class A>
struct IsRoutineWait;

// The return type of a routine body. Not started until handed to
// Component::startRoutine; dropping it unstarted destroys the body.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // owned by the Routine, then by the world
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Only the engine's waits: they record what the routine waits for and when it
        // began, which the routine step needs to resume it at the right frame.
        template <class A>
        A&& await_transform(A&& a) noexcept {
            static_assert(IsRoutineWait<std::remove_cvref_t<A>>::value,
                          "a routine waits with waitSeconds, nextFrame, waitUntil or a RoutineHandle");
            return std::forward<A>(a);
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : state_(std::move(o.state_)) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    // Hands the body over; the Routine is empty afterwards.
    std::shared_ptr<RoutineState> release() { return std::move(state_); }

private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

// What a started routine is known by: to wait for it or stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool done() const { return !state_ || state_->done; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return done(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

struct WaitSecondsAwaiter {
    double seconds;  // s of game time, >= 0
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitUntilAwaiter {
    std::function<bool()> condition;  // polled once a frame in the routine step
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

template <class A>
struct IsRoutineWait : std::bool_constant<std::is_same_v<A, WaitSecondsAwaiter> || std::is_same_v<A, NextFrameAwaiter> ||
                                          std::is_same_v<A, WaitUntilAwaiter> || std::is_same_v<A, RoutineHandle>> {};

inline WaitSecondsAwaiter waitSeconds(double seconds) { return {seconds}; }
inline NextFrameAwaiter nextFrame() { return {}; }
inline WaitUntilAwaiter waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace ph
