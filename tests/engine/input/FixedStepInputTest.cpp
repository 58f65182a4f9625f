// The fixed-step view of the input: an event acts on the first fixed step at or after
// its time, whatever the frame length.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace Engine;
using Input::Key;

namespace inputtest {

// Records the fixed time of every step that sees Space (or the pointer) go down or up.
class StepProbe : public Component {
    BR_COMPONENT(StepProbe, Component)
public:
    std::vector<double> downs, ups, downTimes;
    void FixedUpdate() override {
        if (Input::StepKeyDown(Key::Space)) {
            downs.push_back(Time::fixedTime());
            downTimes.push_back(Input::StepKeyDownTime(Key::Space));
        }
        if (Input::StepKeyUp(Key::Space)) ups.push_back(Time::fixedTime());
        if (Input::StepMouseButtonDown(0)) pointerDowns.push_back(Time::fixedTime());
    }
    std::vector<double> pointerDowns;
};

}  // namespace inputtest

BR_REGISTER_COMPONENT(inputtest::StepProbe)

using inputtest::StepProbe;

namespace {

class FixedStepInput : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Input::Reset();
        Input::Install();
        probe = World::Get().CreateObject("probe")->AddComponent<StepProbe>();
        World::Get().Frame(0);  // the probe starts
    }
    void TearDown() override {
        World::Get().Reset();
        Input::Reset();
    }
    // The first fixed step at or after t.
    static double StepAtOrAfter(double t) {
        return std::ceil(t / Time::kFixedStep - 1e-4) * Time::kFixedStep;
    }
    StepProbe* probe = nullptr;
};

}  // namespace

TEST_F(FixedStepInput, AnEventActsOnTheFirstFixedStepAtOrAfterItsTime) {
    struct Frames {
        const char* name;
        double dt;
        double jitter;  // share of dt each frame may vary by
    };
    const Frames cases[] = {{"1/30 s", 1.0 / 30, 0},
                            {"1/60 s", 1.0 / 60, 0},
                            {"1/144 s", 1.0 / 144, 0},
                            {"1/7 s", 1.0 / 7, 0},
                            {"irregular", 1.0 / 60, 0.9}};
    const double presses[] = {0.213, 0.4, 0.4301, 0.77};  // one exactly on a step
    for (const auto& c : cases) {
        SetUp();
        std::mt19937 random(5);
        std::uniform_real_distribution<double> vary(1 - c.jitter, 1 + c.jitter);
        // Scripted like a replay: each event is given before the frame it falls in.
        size_t next = 0;
        while (Time::time() < 1.2) {
            double dt = c.dt * vary(random);
            while (next < std::size(presses) && presses[next] <= Time::time() + dt) {
                Input::InjectKeyAt(Key::Space, true, presses[next]);
                Input::InjectKeyAt(Key::Space, false, presses[next] + 0.005);
                ++next;
            }
            World::Get().Frame(dt);
        }
        ASSERT_EQ(probe->downs.size(), std::size(presses)) << c.name;
        for (size_t i = 0; i < std::size(presses); ++i) {
            EXPECT_NEAR(probe->downs[i], StepAtOrAfter(presses[i]), 1e-6) << c.name << " #" << i;
            // The press buffer counts from the press itself, not from its step.
            EXPECT_NEAR(probe->downTimes[i], presses[i], 1e-9) << c.name;
        }
        // A release 5 ms after its press falls in the same step or the next.
        ASSERT_EQ(probe->ups.size(), std::size(presses)) << c.name;
        for (size_t i = 0; i < std::size(presses); ++i)
            EXPECT_NEAR(probe->ups[i], StepAtOrAfter(presses[i] + 0.005), 1e-6) << c.name;
        TearDown();
    }
}

TEST_F(FixedStepInput, KeysActFromTheirFrameAndThePointerFromTheEndOfItsFrame) {
    World::Get().Frame(0.011);  // time 0.011, no step yet
    // Given between frames: a key counts from the start of the next frame, so the first
    // step of that frame sees it; the pointer counts once its frame has ended.
    Input::InjectKey(Key::Space, true);
    Input::InjectPointer(true, {5, 5});
    World::Get().Frame(0.05);  // steps at 0.02, 0.04, 0.06
    ASSERT_EQ(probe->downs.size(), 1u);
    EXPECT_NEAR(probe->downs[0], 0.02, 1e-6);
    EXPECT_TRUE(probe->pointerDowns.empty());
    World::Get().Frame(0.05);  // steps at 0.08, 0.10
    ASSERT_EQ(probe->pointerDowns.size(), 1u);
    EXPECT_NEAR(probe->pointerDowns[0], 0.08, 1e-6);
    // The frame view saw both at once.
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(FixedStepInput, EventsWithinOneStepAllCountAndLeaveTheLastState) {
    Input::InjectKeyAt(Key::Space, true, 0.001);
    Input::InjectKeyAt(Key::Space, false, 0.005);
    Input::InjectKeyAt(Key::Space, true, 0.009);
    World::Get().Frame(0.02);
    ASSERT_EQ(probe->downs.size(), 1u);
    ASSERT_EQ(probe->ups.size(), 1u);
    EXPECT_NEAR(probe->downTimes[0], 0.009, 1e-9);  // the latest press
    EXPECT_TRUE(Input::StepKey(Key::Space));
    // Nothing new: the next step sees the key held, with no edge.
    World::Get().Frame(0.02);
    EXPECT_EQ(probe->downs.size(), 1u);
    EXPECT_TRUE(Input::StepKey(Key::Space));
}
