// The object animator: linear changes in game time, zero and negative durations,
// time scale 0 and the global stop.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/utilities/ObjectAnimator.h"

namespace BrTest {
// A stand-in renderer with a colour, as sprite renderers and tile maps have.
class TintedThing : public Engine::Component {
    BR_COMPONENT(TintedThing, Engine::Component, color)
public:
    Engine::Color color{1, 0.5f, 0, 1};
};
}  // namespace BrTest
BR_REGISTER_COMPONENT(BrTest::TintedThing)

using Bontu::Utilities::ObjectAnimator;
using BrTest::TintedThing;

// The time scale and the animator's stop switch are global. Both are restored before and after a
// test, otherwise one that ends paused or stopped would hold up the changes of the next.
class ObjectAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        Engine::Time::SetTimeScale(1);
        ObjectAnimator::StartAnim();
        obj = Engine::World::Get().CreateObject("Thing");
        sprite = obj->AddComponent<TintedThing>();
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        ObjectAnimator::StartAnim();
        Engine::World::Get().Reset();
    }
    // With the default step of 0.1 s, ten frames complete a change of one second.
    static void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) Engine::World::Get().Frame(dt);
    }
    Engine::GameObject* obj = nullptr;
    TintedThing* sprite = nullptr;
};

TEST_F(ObjectAnimatorTest, AlphaFadesLinearlyAndEndsExactlyWithOneCallback) {
    int calls = 0;
    ObjectAnimator::instance().SetAlpha(sprite, 0, 1, [&] { ++calls; });
    // Half of the fade: alpha goes from 1 to 0 in 1 s, so 0.5 s leaves 0.5. The tolerance of 0.02
    // is smaller than the 0.1 of a single frame, so starting a frame late would fail.
    Frames(5);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(sprite->color.r, 1);
    EXPECT_FLOAT_EQ(sprite->color.g, 0.5f);
    // Goes five frames past the end, to show that the alpha stops at exactly 0 and the callback
    // does not repeat.
    Frames(10);
    EXPECT_EQ(sprite->color, Engine::Color(1, 0.5f, 0, 0));
    EXPECT_EQ(calls, 1);
}

// Changes that have nothing to animate still call back, once and before the starting call returns,
// so code that waits for the end is not left hanging.
TEST_F(ObjectAnimatorTest, ZeroAndNegativeDurationsAndMissingTargets) {
    struct Case {
        const char* what;
        float time;
        Engine::Color expected;
    };
    const Case cases[] = {{"zero writes the destination at once", 0, {0, 1, 0, 1}},
                          {"negative changes nothing", -1, {1, 0.5f, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The zero-duration row leaves another colour behind, so the start colour is put back for
        // each row.
        sprite->color = {1, 0.5f, 0, 1};
        int calls = 0;
        ObjectAnimator::instance().SetColorSprite(sprite, {0, 1, 0, 1}, c.time, [&] { ++calls; });
        EXPECT_EQ(sprite->color, c.expected);  // inside the starting call
        EXPECT_EQ(calls, 1);
    }
    int calls = 0;
    ObjectAnimator::instance().SetMoveLocal(nullptr, {1, 1, 1}, 1, [&] { ++calls; });
    // The type is spelled out because it cannot be deduced from a null pointer.
    ObjectAnimator::instance().SetColorTileMap<TintedThing>(nullptr, {0, 0, 0, 1}, 1,
                                                            [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(ObjectAnimatorTest, TimeScaleZeroHoldsTheChange) {
    obj->transform().SetLocalPosition({0, 0, 0});
    ObjectAnimator::instance().SetMoveLocalX(&obj->transform(), 10, 1);
    // Three tenths of the way to 10 gives 3.
    Frames(3);
    float x = obj->transform().localPosition().x;
    EXPECT_NEAR(x, 3, 0.2f);
    Engine::Time::SetTimeScale(0);
    // Frames keep coming with a step of 0.1 s, but scaled by 0 they must not move the change on.
    Frames(5);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, x);
    Engine::Time::SetTimeScale(1);
    // Seven of these frames are enough for the rest; the others show that it does not run past 10.
    Frames(10);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 10);
}

// The stop treats the two kinds differently: a running change stays where it is and its callback
// is not called, while one started during the stop writes its destination and calls back inside
// the call.
TEST_F(ObjectAnimatorTest, StopAnimFreezesRunningChangesAndFinishesNewOnesAtOnce) {
    int calls = 0;
    ObjectAnimator::instance().SetScale(&obj->transform(), {3, 3, 3}, 1, [&] { ++calls; });
    Frames(5);
    Engine::Vec3 held = obj->transform().localScale();
    ObjectAnimator::StopAnim();
    Frames(10);
    EXPECT_EQ(obj->transform().localScale(), held);
    EXPECT_EQ(calls, 0);
    ObjectAnimator::instance().SetScale(&obj->transform(), {5, 5, 5}, 1, [&] { ++calls; });
    EXPECT_EQ(obj->transform().localScale(), Engine::Vec3(5, 5, 5));
    EXPECT_EQ(calls, 1);
    ObjectAnimator::StartAnim();
    ObjectAnimator::instance().SetScale(&obj->transform(), {1, 1, 1}, 1);
    // Two tenths of the way from 5 to 1 is about 4.2. A scale of 1 here would mean that the stop
    // was still in force.
    Frames(2);
    EXPECT_GT(obj->transform().localScale().x, 1.5f);  // running again
}

TEST_F(ObjectAnimatorTest, ADestroyedTargetEndsQuietly) {
    int calls = 0;
    ObjectAnimator::instance().SetAlpha(sprite, 0, 1, [&] { ++calls; });
    Frames(2);
    // From here on `obj` and `sprite` point to a destroyed object, so the test looks only at the
    // counter.
    Engine::World::Get().Destroy(obj);
    Frames(12);
    EXPECT_EQ(calls, 0);
}
