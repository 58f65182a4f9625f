/*
 * Drives coroutines on a component through frames of chosen length and checks when each wait
 * resumes and what ends a task for good. The tasks of Runner leave texts in its steps list, and
 * the tests read order and counts from there. Time advances by the seconds passed to Frame, so no
 * test has to sleep. A started task runs at once up to its first wait, and later frames carry it
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CoreFixture.h"
#include "engine/core/Time.h"

using namespace Engine;
using CoreTest::WorldTest;
using Strings = std::vector<std::string>;

namespace {
class Runner : public Component {
    BR_COMPONENT(Runner, Component)
public:
    std::vector<std::string> steps;
    Task Inner() {
        steps.push_back("inner-begin");
        co_await Wait::NextFrame();
        steps.push_back("inner-end");
    }
    Task Outer() {
        steps.push_back("outer-begin");
        // Awaiting another task runs it to its end first, including its own waits, before this one
        // goes on.
        co_await Inner();
        steps.push_back("outer-after-inner");
        co_await Wait::Seconds(0.5);
        steps.push_back("after-seconds");
    }
    Task Immediate() {
        steps.push_back("immediate");
        co_return;
    }
    // This task never returns, so it ends only when something outside stops it.
    Task Forever() {
        for (;;) {
            co_await Wait::NextFrame();
            steps.push_back("tick");
        }
    }
    Task Fixed() {
        co_await Wait::FixedStep();
        // to_string writes six decimals, so the first fixed step appears as 0.020000.
        steps.push_back("fixed@" + std::to_string(Time::fixedTime()));
    }
    // Records how many fixed steps after its start it resumed, and whether inside one.
    Task FixedSeconds(double s) {
        double start = Time::fixedTime();
        co_await Wait::FixedSeconds(s);
        // Rounding removes the floating-point error of the difference before it is turned into a
        // count of steps.
        steps.push_back(
            std::to_string(std::lround((Time::fixedTime() - start) / Time::kFixedStep)) +
            (Time::inFixedStep() ? " steps, in a step" : " steps, in a frame"));
    }
    Task EndOfFrame() {
        co_await Wait::EndOfFrame();
        steps.push_back("eof");
    }
    Task Real() {
        co_await Wait::RealSeconds(0.1);
        steps.push_back("real");
    }
    // The condition reads the caller's variable through the pointer, so that variable must outlive
    // the wait.
    Task Until(bool* flag) {
        co_await Wait::Until([flag] { return *flag; });
        steps.push_back("until");
    }
};
}  // namespace
BR_REGISTER_COMPONENT(Runner)

TEST_F(WorldTest, TaskRunsAtOnceUpToItsFirstWait) {
    auto* r = world().CreateObject("A")->AddComponent<Runner>();
    r->StartCoroutine(r->Immediate());
    EXPECT_EQ(r->steps, (Strings{"immediate"}));
    EXPECT_EQ(world().taskCount(), 1u);  // finished, swept at the next resume
    r->StartCoroutine(r->Outer());
    EXPECT_EQ(r->steps, (Strings{"immediate", "outer-begin", "inner-begin"}));
    // One frame ends the wait of Inner and lets Outer run on, in the same frame, up to its
    // half-second wait.
    world().Frame(0.01);
    EXPECT_EQ(r->steps.back(), "outer-after-inner");
    // These 45 frames make 0.45 s, short of the 0.5 s wait. The ten that follow bring it to 0.55 s
    // and end it.
    for (int i = 0; i < 45; ++i) world().Frame(0.01);
    EXPECT_EQ(r->steps.back(), "outer-after-inner");
    for (int i = 0; i < 10; ++i) world().Frame(0.01);
    EXPECT_EQ(r->steps.back(), "after-seconds");
    EXPECT_EQ(world().taskCount(), 0u);
}

TEST_F(WorldTest, EveryWaitKindResumes) {
    auto* r = world().CreateObject("A")->AddComponent<Runner>();
    bool flag = false;
    r->StartCoroutine(r->Fixed());
    r->StartCoroutine(r->EndOfFrame());
    r->StartCoroutine(r->Real());
    r->StartCoroutine(r->Until(&flag));
    // The frame holds one fixed step of 0.02 s and leaves 0.01 s over. The real-time wait has seen
    // only 0.03 of its 0.1 s.
    world().Frame(0.03);
    EXPECT_NE(std::find(r->steps.begin(), r->steps.end(), "eof"), r->steps.end());
    EXPECT_EQ(r->steps.front(), "fixed@0.020000");
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "real"), 0);
    // The time scale is global, so it is set back to 1 after the loop. Five frames of 0.03 s bring
    // the real time to 0.18 s.
    Time::SetTimeScale(0);  // real seconds go on while game time stands still
    for (int i = 0; i < 5; ++i) world().Frame(0.03);
    Time::SetTimeScale(1);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "real"), 1);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "until"), 0);
    flag = true;
    world().Frame(0.01);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "until"), 1);
}

TEST_F(WorldTest, AFixedSecondsWaitEndsOnTheSameFixedStepAtEveryFrameLength) {
    // 0.03 s is one and a half fixed steps: the second step after the start, always.
    for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144, 0.013}) {
        auto* r = world().CreateObject("A")->AddComponent<Runner>();
        // A frame before the start leaves a different remainder towards the next fixed step for
        // each length; 1/30 s, for example, leaves about 0.013 s.
        world().Frame(dt);
        r->StartCoroutine(r->FixedSeconds(0.03));
        // Even at 1/144 s, 40 frames make about 0.28 s, well past the two steps of 0.02 s.
        for (int i = 0; i < 40; ++i) world().Frame(dt);
        EXPECT_EQ(r->steps, (Strings{"2 steps, in a step"})) << "frame " << dt;
        Destroy(r->gameObject());
        world().Frame(dt);
    }
}

TEST_F(WorldTest, TasksStopForGoodWithDeactivationAndDestruction) {
    auto* o = world().CreateObject("A");
    auto* r = o->AddComponent<Runner>();
    r->StartCoroutine(r->Forever());
    world().Frame(0.01);
    world().Frame(0.01);
    // Forever waits before it records anything, so starting it adds nothing and two frames give
    // two ticks.
    EXPECT_EQ(r->steps.size(), 2u);
    // No frame runs between the two calls, so the deactivation itself must end the task.
    o->SetActive(false);
    o->SetActive(true);
    world().Frame(0.01);
    EXPECT_EQ(r->steps.size(), 2u);  // not resumed after reactivation
    r->StartCoroutine(r->Forever());
    world().Frame(0.01);
    EXPECT_EQ(r->steps.size(), 3u);
    world().Destroy(o);
    world().Frame(0.01);
    EXPECT_EQ(world().taskCount(), 0u);
}

TEST_F(WorldTest, StopCoroutineStopsOnlyThatTask) {
    auto* r = world().CreateObject("A")->AddComponent<Runner>();
    auto a = r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Forever());
    world().Frame(0.01);
    EXPECT_EQ(r->steps.size(), 2u);
    r->StopCoroutine(a);
    world().Frame(0.01);
    // One tick comes from the task that was not stopped; both together would have made four.
    EXPECT_EQ(r->steps.size(), 3u);
    r->StopAllCoroutines();
    world().Frame(0.01);
    EXPECT_EQ(r->steps.size(), 3u);
}

TEST_F(WorldTest, TaskCannotStartOnInactiveObject) {
    auto* o = world().CreateObject("A");
    auto* r = o->AddComponent<Runner>();
    o->SetActive(false);
    // Building the task does not run its body. Immediate has no wait, so a task that had started
    // would already have recorded its step.
    EXPECT_FALSE(r->StartCoroutine(r->Immediate()));
    EXPECT_TRUE(r->steps.empty());
}
