#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/signal.h"

namespace engine {

class Node;

// Shared by a running coroutine, the coroutines it awaits and every pending wake-up. The owner
// clears `alive` before it destroys the coroutine, so no wake-up resumes a dead frame.
struct TaskState {
    bool alive = true;
    Node* owner = nullptr;
};

// A coroutine that belongs to a node:
//
//     Task Boss::fight() {
//         co_await wait_seconds(1.5);
//         auto [damage, source] = co_await wait(hit);   // a Signal<int, std::string>
//         co_await intro();                             // another Task
//     }
//     ...
//     run_task(fight());
//
// A Task does nothing until a node runs it (`Node::run_task`) or another task awaits it.
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::shared_ptr<TaskState> state;
        std::coroutine_handle<> continuation;
        bool finished = false;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.promise().finished; }

    // The coroutine (Node::run_task binds and starts it).
    Handle handle() const { return handle_; }

    // Awaiting a task from another task runs it inside the awaiting one's ownership.
    struct Awaiter {
        Handle child;
        bool await_ready() { return !child || child.promise().finished; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() {}
    };
    Awaiter operator co_await() & { return Awaiter{handle_}; }
    Awaiter operator co_await() && { return Awaiter{handle_}; }

private:
    explicit Task(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {

template <class... Args>
struct SignalResult {
    using type = std::tuple<Args...>;
};
template <>
struct SignalResult<> {
    using type = void;
};
template <class A>
struct SignalResult<A> {
    using type = A;
};

// Resumes `handle` if its task is still alive.
void resume_if_alive(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle);

}  // namespace detail

// Awaitable form of a signal: resumes the task on the next emission and yields its arguments
// (nothing, the single argument, or a tuple).
template <class... Args>
class SignalAwaiter {
public:
    explicit SignalAwaiter(Signal<Args...>& signal) : signal_(&signal) {}

    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        std::shared_ptr<TaskState> state = handle.promise().state;
        signal_->connect(
            state ? state->owner : nullptr,
            [this, state, handle](Args... args) {
                if (!state || !state->alive) return;
                result_.emplace(args...);
                detail::resume_if_alive(state, handle);
            },
            CONNECT_ONE_SHOT);
    }
    typename detail::SignalResult<Args...>::type await_resume() {
        if constexpr (sizeof...(Args) == 1) {
            return std::get<0>(std::move(*result_));
        } else if constexpr (sizeof...(Args) > 1) {
            return std::move(*result_);
        }
    }

private:
    Signal<Args...>* signal_;
    std::optional<std::tuple<Args...>> result_;
};

// `co_await wait(signal)`: waits for the signal's next emission.
template <class... Args>
SignalAwaiter<Args...> wait(Signal<Args...>& signal) {
    return SignalAwaiter<Args...>(signal);
}

// `co_await wait_seconds(t)`: waits `t` seconds of game time on a tree timer. With
// `process_always` (the default) the timer also runs while paused; with `ignore_time_scale`
// it counts real time.
Task wait_seconds(double seconds, bool process_always = true, bool ignore_time_scale = false);
// `co_await next_frame()`: waits until the next frame's processing starts.
Task next_frame();
// `co_await next_physics_frame()`: waits until the next physics step starts.
Task next_physics_frame();

}  // namespace engine
