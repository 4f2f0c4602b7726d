#pragma once

#include "engine/time/Time.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

// Names a running deferred routine; stays safe to use (and reports not running) after it ends.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A deferred routine: a C++20 coroutine that the engine resumes between frames. Write it as a
// member function returning Routine, with parameters taken by value, and start it through
// Behaviour::startRoutine. It runs at once until its first wait.
class Routine {
public:
    // What a routine asks for as it suspends on a frame or timed wait; the scheduler files it
    // once the routine has handed control back, so these waits cost no call while suspending.
    enum class Request : std::uint8_t { None, Frame, Scaled, Real };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineHandle self;
        Request request = Request::None;
        double until = 0; // for the timed requests
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { request = Request::None; }
        void unhandled_exception() {
            request = Request::None;
            error = std::current_exception();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

namespace detail {

// The waits. Frame and timed waits leave their request in the promise; the others register with
// the routine's scheduler as the routine suspends.
struct WaitScaled {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().request = Routine::Request::Scaled;
        h.promise().until = Time::state().time + seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitReal {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().request = Routine::Request::Real;
        h.promise().until = Time::state().unscaledTime + seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().request = Routine::Request::Frame; }
    void await_resume() const noexcept {}
};

struct WaitPredicate {
    std::function<bool()> predicate;
    bool resumeWhen; // resume when predicate() == resumeWhen
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitRoutine {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

} // namespace detail

// Waits `s` seconds of scaled time (stretched by a small time scale).
inline detail::WaitScaled seconds(float s) { return {s}; }
// Waits `s` seconds of real time, whatever the time scale.
inline detail::WaitReal realSeconds(float s) { return {s}; }
// Waits until the next frame.
inline detail::WaitFrame nextFrame() { return {}; }
// Waits until `predicate` holds (checked once per frame).
inline detail::WaitPredicate until(std::function<bool()> predicate) { return {std::move(predicate), true}; }
// Waits while `predicate` holds (checked once per frame).
inline detail::WaitPredicate whileTrue(std::function<bool()> predicate) { return {std::move(predicate), false}; }
// Runs `child` as a routine of the same component and waits until it ends.
inline detail::WaitRoutine routine(Routine child) { return {std::move(child)}; }

} // namespace engine
