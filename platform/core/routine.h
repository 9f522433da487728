#pragma once
// Timed routines: C++20 coroutines owned by a component. A routine body waits with
//   co_await waitSeconds(0.5);   // game time; frozen at time scale 0
//   co_await nextFrame();
//   co_await waitUntil([&] { return door->opened; });
//   co_await otherHandle;        // until another routine has ended
// Nothing it waits for ends in the frame the wait began.
//
// A routine hangs on two components: its owner (the one startRoutine is called on),
// whose object's deactivation or destruction ends it, and its defining component, the
// one whose member function is the body (the compiler hands the promise `*this`
// first; a free function's first parameter counts when it is a component reference).
// Destroying either ends it, so a body never resumes into a destroyed component.
// Hazard: a lambda body names no defining component; what it captures must outlive it.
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
    Component* owner = nullptr;    // valid while the routine lives
    Component* definer = nullptr;  // the body's component, or null; valid while it lives
    uint64_t startOrder = 0;     // resume order within a frame

    Wait wait = Wait::None;
    int64_t due = 0;             // µs of game time (see dueTicks), for Wait::Seconds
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

// The component a body's first argument is, or null (the derived-to-base conversion
// beats the one to void*).
inline Component* definingComponent(const Component* c) { return const_cast<Component*>(c); }
inline Component* definingComponent(const void*) { return nullptr; }

// The return type of a routine body. Not started until handed to
// Component::startRoutine; dropping it unstarted destroys the body.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // owned by the Routine, then by the world
        Component* definer = nullptr;

        promise_type() = default;
        // A member function's body gets its object first; a component there defines it.
        // Found by pointer overloads, not a type trait: GCC 12 deduces `Self` for
        // `*this` as a reference type, which the traits do not see through.
        template <class Self, class... Args>
        explicit promise_type(Self& self, Args&...) noexcept : definer(definingComponent(&self)) {}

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
