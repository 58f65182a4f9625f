#pragma once
// Resumable tasks on C++20 coroutines. A task function returns Task and waits with
// co_await on one of the Wait kinds below or on another Task (which runs inside it).
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace Engine {

struct TaskState;

struct TaskHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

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
        TaskState* state = nullptr;
        std::coroutine_handle<> continuation;
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() { Reset(); }

    // Awaiting a task runs it inside the awaiting one until it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind {
    None,
    NextFrame,
    EndOfFrame,
    FixedStep,
    FixedSeconds,
    GameSeconds,
    RealSeconds,
    Condition
};

// Bookkeeping of one started task; owned by the World's scheduler.
struct TaskState {
    uint64_t id = 0;
    Task::Handle root;
    std::coroutine_handle<> current;
    WaitKind kind = WaitKind::None;
    double until = 0;
    uint64_t stamp = 0;
    std::function<bool()> condition;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
    void* owner = nullptr;
};

namespace detail {
// Records the wait of the task that owns `h`; the scheduler resumes it when due.
void SetWait(TaskState* s, std::coroutine_handle<> h, WaitKind kind, double seconds,
             std::function<bool()> condition);
}  // namespace detail

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::SetWait(h.promise().state, h, kind, seconds, std::move(condition));
    }
    void await_resume() const noexcept {}
};

namespace Wait {
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
inline WaitAwaiter Seconds(double s) { return {WaitKind::GameSeconds, s, {}}; }
// Game seconds on the fixed-step clock: resumes in the first fixed step whose time is at
// least s after the last fixed step's, so what it starts happens on the same step whatever
// the frame length.
inline WaitAwaiter FixedSeconds(double s) { return {WaitKind::FixedSeconds, s, {}}; }
inline WaitAwaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }
inline WaitAwaiter Until(std::function<bool()> cond) {
    return {WaitKind::Condition, 0, std::move(cond)};
}
}  // namespace Wait

}  // namespace Engine
