// A task's side of the scheduler: recording what it waits for, handing control back
// when it ends, and reporting an exception that escaped it. Starting and resuming
// tasks is the World's.
#include "engine/core/Task.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

void detail::SetWait(TaskState* s, std::coroutine_handle<> h, WaitKind kind, double seconds,
                     std::function<bool()> condition) {
    if (!s) {
        Log::Error("a task waited without being started on a component");
        return;
    }
    auto& clk = Time::detail::clock();
    s->current = h;
    s->kind = kind;
    bool fixed = kind == WaitKind::FixedStep || kind == WaitKind::FixedSeconds;
    s->stamp = fixed ? clk.fixedStepCount : clk.frameCount;
    if (kind == WaitKind::RealSeconds)
        s->until = clk.unscaledTime + seconds;
    else if (kind == WaitKind::FixedSeconds)
        s->until = clk.fixedTime + seconds;
    else
        s->until = Time::time() + seconds;
    s->condition = std::move(condition);
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("task stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("task stopped by an unknown exception");
    }
}

}  // namespace Engine
