/*
 * Moves provider answers from one worker thread to the main thread at a chosen time. Request
 * stores an entry under a ticket, a job given to RunOnWorker passes that ticket to Fulfil, and
 * RunDue, called at the start of a frame, takes out what is due and runs it. One mutex guards
 * entries, jobs and flags, and one condition variable wakes the worker and whoever waits for it.
 * Jobs and completions run with the mutex released, so they can call back into this class.
 */
#include "engine/services/Dispatcher.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Target.h"

namespace Engine::Services {
namespace {
std::function<double()>& Clock() {
    static std::function<double()> clock;
    return clock;
}
// How long a frame waits at most for a worker that has not answered a due request.
constexpr auto kMaxWorkerWait = std::chrono::milliseconds(200);
}  // namespace

Dispatcher& Dispatcher::Get() {
    static Dispatcher d;
    return d;
}

Dispatcher::Dispatcher() = default;

Dispatcher::~Dispatcher() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

double Dispatcher::Now() { return Clock() ? Clock()() : Time::unscaledTime(); }
void Dispatcher::SetClock(std::function<double()> clock) { Clock() = std::move(clock); }

uint64_t Dispatcher::Request(double due, double deadline, Completion onTimeout) {
    std::lock_guard lock(mutex_);
    uint64_t ticket = nextTicket_++;
    Entry& e = entries_[ticket];
    e.due = due;
    // A deadline before the due time is raised to it: due 5 with deadline 3 times out at 5.
    e.deadline = std::max(due, deadline);
    e.onTimeout = std::move(onTimeout);
    return ticket;
}

void Dispatcher::Fulfil(uint64_t ticket, Completion completion) {
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(ticket);
        // The entry is gone once it was run, timed out or dropped by Reset. Ticket numbers only
        // count up, so a late answer does not hit a newer request.
        if (it == entries_.end()) return;
        it->second.completion = std::move(completion);
        it->second.fulfilled = true;
    }
    changed_.notify_all();
}

void Dispatcher::Abandon(uint64_t ticket) {
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(ticket);
        if (it != entries_.end()) it->second.abandoned = true;
    }
    changed_.notify_all();
}

void Dispatcher::RunOnWorker(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Without threads the jobs run on the main thread, before the completions due.
        if (!Platform::kWorkerThreads) return;
        // SDL keeps error text per thread; a thread it did not start gives it back.
        if (!worker_.joinable())
            worker_ = std::thread([this] {
                WorkerLoop();
                SDL_TLSCleanup();
            });
    }
    changed_.notify_all();
}

void Dispatcher::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
        // With quit_ set the worker still empties the queue first, so the destructor's join waits
        // for the remaining jobs.
        if (jobs_.empty()) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock that took the job out, so WaitIdle does not mistake a running
        // last job for idle.
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void Dispatcher::RunJobsHere() {
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(mutex_);
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

void Dispatcher::RunDue(double now) {
    if (!Platform::kWorkerThreads) RunJobsHere();
    std::vector<Completion> run;
    {
        std::unique_lock lock(mutex_);
        // Only while the worker still has work can an answer be on its way.
        auto waitingOnWorker = [&] {
            if (jobs_.empty() && !busy_) return false;
            for (auto& [ticket, e] : entries_)
                if (e.due <= now && !e.fulfilled && !e.abandoned && e.deadline > now) return true;
            return false;
        };
        if (waitingOnWorker())
            changed_.wait_for(lock, kMaxWorkerWait, [&] { return !waitingOnWorker(); });
        // In the order they were due; equal times in the order they were asked.
        std::vector<std::pair<double, uint64_t>> due;
        // A fulfilled entry runs even past its deadline if no frame has handled it yet. With due 1
        // and deadline 30, an unanswered one is sorted in at 30.
        for (auto& [ticket, e] : entries_) {
            if (e.fulfilled && e.due <= now)
                due.push_back({e.due, ticket});
            else if (!e.fulfilled && e.deadline <= now)
                due.push_back({e.deadline, ticket});
        }
        std::sort(due.begin(), due.end());
        for (auto& [at, ticket] : due) {
            Entry& e = entries_[ticket];
            run.push_back(e.fulfilled ? std::move(e.completion) : std::move(e.onTimeout));
            entries_.erase(ticket);
        }
    }
    // Run after unlocking, because a completion may call Request or Fulfil, which take the mutex
    // themselves. An empty timeout is skipped.
    for (auto& c : run)
        if (c) c();
}

void Dispatcher::WaitIdle() {
    if (!Platform::kWorkerThreads) RunJobsHere();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

size_t Dispatcher::pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void Dispatcher::Reset() {
    // The wait comes before the lock because WaitIdle takes the same non-recursive mutex, and a
    // running job may need it to fulfil.
    WaitIdle();
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace Engine::Services
