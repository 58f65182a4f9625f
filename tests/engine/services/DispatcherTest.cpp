/*
 * Checks how the Dispatcher brings answers from its worker back to the thread that calls RunDue. A
 * request has a due time, a deadline and a timeout callback; the worker fulfils or abandons it by
 * its ticket, and RunDue(now) runs what has come due. The times are plain numbers passed in by the
 * tests, so no test waits for a real clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/services/Dispatcher.h"

using Engine::Services::Dispatcher;

namespace {

class DispatcherTest : public ::testing::Test {
protected:
    // The Dispatcher is one shared object, so requests left by one test would reach the next, with
    // callbacks that point to a destroyed fixture.
    void SetUp() override { Dispatcher::Get().Reset(); }
    void TearDown() override { Dispatcher::Get().Reset(); }
    // A request due at `due` fulfilled from the worker with a completion that logs `name`.
    void FromWorker(double due, std::string name, double deadline = 100) {
        auto& d = Dispatcher::Get();
        uint64_t t = d.Request(due, deadline, [this, name] { ran.push_back(name + " timed out"); });
        // The worker only hands over the completion. The vectors are touched when RunDue runs it
        // on the test's thread, so they need no lock.
        d.RunOnWorker([this, t, name] {
            Dispatcher::Get().Fulfil(t, [this, name] {
                ran.push_back(name);
                threads.push_back(std::this_thread::get_id());
            });
        });
    }
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
};

TEST_F(DispatcherTest, CompletionsRunOnTheCallingThreadInTheOrderTheyAreDue) {
    FromWorker(2, "b");
    FromWorker(1, "a");
    FromWorker(2, "c");
    FromWorker(5, "later");
    Dispatcher::Get().RunDue(0.5);
    EXPECT_TRUE(ran.empty());
    // Due ones run even when the worker answers only now: the frame waits for it.
    Dispatcher::Get().RunDue(2);
    // "b" and "c" are both due at 2 and keep the order in which they were requested.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(Dispatcher::Get().pending(), 1u);
}

TEST_F(DispatcherTest, ARequestNeverAnsweredGetsItsTimeoutOnceAndALateAnswerIsIgnored) {
    auto& d = Dispatcher::Get();
    uint64_t silent = d.Request(1, 10, [this] { ran.push_back("timeout"); });
    uint64_t abandoned = d.Request(1, 20, [this] { ran.push_back("abandoned"); });
    d.RunOnWorker([abandoned] { Dispatcher::Get().Abandon(abandoned); });
    // Makes sure the worker's Abandon has arrived before the clock moves.
    d.WaitIdle();
    // Both requests are past their due time of 1, but their deadlines are 10 and 20, so neither
    // timeout runs yet.
    d.RunDue(5);
    EXPECT_TRUE(ran.empty());
    d.RunDue(10);
    EXPECT_EQ(ran, std::vector<std::string>{"timeout"});
    d.Fulfil(silent, [this] { ran.push_back("too late"); });
    // Abandoning doesn't cancel the timeout: it still runs once the deadline of 20 has passed. The
    // late answer adds nothing.
    d.RunDue(30);
    EXPECT_EQ(ran, (std::vector<std::string>{"timeout", "abandoned"}));
    EXPECT_EQ(d.pending(), 0u);
}

TEST_F(DispatcherTest, ResetDropsWhatIsPending) {
    FromWorker(1, "a");
    // The worker may or may not have answered by now; in both cases neither the completion nor the
    // timeout may run later.
    Dispatcher::Get().Reset();
    Dispatcher::Get().RunDue(100);
    EXPECT_TRUE(ran.empty());
}

}  // namespace
