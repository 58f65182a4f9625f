#pragma once
// Hands the completions of the online-service providers to the main thread. A request
// is registered on the main thread with the time it is due; a provider's worker thread
// fulfils it with the completion; the frame runs fulfilled completions once they are due,
// in the order they were due. A request not fulfilled by its deadline gets its timeout
// completion instead, so a provider that never answers cannot hold the game.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Engine::Services {

using Completion = std::function<void()>;

class Dispatcher {
public:
    static Dispatcher& Get();
    Dispatcher();
    ~Dispatcher();

    // Main thread: a completion due at `due` (seconds on the services clock); when the
    // request is still unfulfilled at `deadline`, `onTimeout` runs instead.
    uint64_t Request(double due, double deadline, Completion onTimeout);
    // Any thread: the completion of a request (ignored once the request has timed out).
    void Fulfil(uint64_t ticket, Completion completion);
    // Any thread: the request will never be fulfilled (only its deadline ends it).
    void Abandon(uint64_t ticket);
    // Runs `job` on the services worker thread, in the order jobs were given.
    void RunOnWorker(std::function<void()> job);

    // Main thread: runs the completions due by `now`. It waits for the worker to fulfil
    // due requests it has not yet answered, so the same run gives the same frames.
    void RunDue(double now);
    // Blocks until the worker has no job left (tests).
    void WaitIdle();
    // Requests not yet run (tests).
    size_t pending() const;
    // Drops every request (between tests and runs); the worker finishes its jobs first.
    void Reset();

    // The services clock: real seconds of the frame loop by default; tests set their own.
    static double Now();
    static void SetClock(std::function<double()> clock);

private:
    struct Entry {
        double due = 0, deadline = 0;
        Completion completion, onTimeout;
        bool fulfilled = false, abandoned = false;
    };
    void WorkerLoop();
    // Where there are no threads: runs the queued jobs on the calling thread.
    void RunJobsHere();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<uint64_t, Entry> entries_;
    uint64_t nextTicket_ = 1;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false, quit_ = false;
    std::thread worker_;
};

}  // namespace Engine::Services
