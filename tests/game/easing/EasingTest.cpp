// Curves, ease objects and the manager's queues.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/World.h"
#include "game/easing/Ease.h"
#include "game/easing/EasingManager.h"

using namespace Bontu::Easing;

// Drives the easing curves, the ease objects and the manager by hand, without running frames: a
// test creates objects, calls Step with a time and looks at values, callbacks and the manager's
// table. Creating or removing an object only queues the request, and the next Step carries it out
// before it updates the objects. Most checks therefore depend on how many Steps have passed. The
// world is reset before and after each test.
class EasingTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::World::Get().Reset(); }
    void TearDown() override { Engine::World::Get().Reset(); }
    // Both arguments get the same time, so the results don't depend on how the manager tells them
    // apart.
    static void Step(float dt) { EasingManager::Instance().Step(dt, dt); }
};

TEST_F(EasingTest, EveryCurveAtZeroHalfAndOne) {
    struct Row {
        EasingType type;
        float rate, at0, atHalf, at1;
    };
    // The halfway values can be worked out: easeIn at rate 2 gives 0.5 squared, 0.25, and easeOut
    // gives 1 - 0.25 = 0.75. For each In and Out pair the two values add up to 1, and InOut lies
    // at 0.5. The last row is a type outside the enum, which must still give a usable curve.
    const Row rows[] = {
        {EasingType::none, 2, 0, 0.5f, 1},
        {EasingType::easeInOut, 2, 0, 0.5f, 1},
        {EasingType::easeIn, 2, 0, 0.25f, 1},
        {EasingType::easeOut, 2, 0, 0.75f, 1},
        {EasingType::elasticInOut, 1, 0, 0.5f, 1},
        {EasingType::elasticIn, 1, 0, -0.007324216f, 1},
        {EasingType::elasticOut, 1, 0, 1.007324f, 1},
        {EasingType::bounceInOut, 2, 0, 0.5f, 1},
        {EasingType::bounceIn, 2, 0, 0.234375f, 1},
        {EasingType::bounceOut, 2, 0, 0.765625f, 1},
        {EasingType::exponentialInOut, 2, 0, 0.5f, 1},
        {EasingType::exponentialIn, 2, 0, 0.03125f, 1},
        {EasingType::exponentialOut, 2, 0, 0.96875f, 1},
        {EasingType::sineInOut, 2, 0, 0.5f, 1},
        {EasingType::sineIn, 2, 0, 0.2928932f, 1},
        {EasingType::sineOut, 2, 0, 0.7071068f, 1},
        {EasingType::backInOut, 2, 0, 0.5f, 1},
        {EasingType::backIn, 2, 0, -0.0876975f, 1},
        {EasingType::backOut, 2, 0, 1.087697f, 1},
        {static_cast<EasingType>(99), 2, 0, 0.5f, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        EaseData d(r.type, r.rate);
        EXPECT_NEAR(d.Evaluate(0), r.at0, 1e-5);
        EXPECT_NEAR(d.Evaluate(0.5f), r.atHalf, 1e-5);
        EXPECT_NEAR(d.Evaluate(1), r.at1, 1e-5);
    }
}

TEST_F(EasingTest, RateEdgeCases) {
    // At rate 2 the expected value is a plain power of two: 20 * 0.3 - 20 = -14, so about 0.00006.
    // The tolerance is tighter than elsewhere because the value is so small.
    EXPECT_NEAR(EaseData(EasingType::elasticIn, 2).Evaluate(0.3f), std::exp2(20 * 0.3f - 20), 1e-9);
    EXPECT_NEAR(EaseData(EasingType::elasticIn, 0).Evaluate(0.3f), 0.0067658f, 1e-5);
    // Anything to the power 0 is 1, so these curves go flat: easeIn at 1, easeOut at 1 - 1 = 0 and
    // easeInOut at half. The inputs lie on both sides of 0.5 to reach both halves of easeInOut.
    for (float x : {0.1f, 0.6f, 0.9f}) {
        EXPECT_FLOAT_EQ(EaseData(EasingType::easeIn, 0).Evaluate(x), 1);
        EXPECT_FLOAT_EQ(EaseData(EasingType::easeOut, 0).Evaluate(x), 0);
        EXPECT_FLOAT_EQ(EaseData(EasingType::easeInOut, 0).Evaluate(x), 0.5f);
    }
    EXPECT_FLOAT_EQ(EaseMethods::BounceOut(1), 1.0f);
    EXPECT_FLOAT_EQ(EaseMethods::BounceIn(0), 0.0f);
    // The shared default has rate 2, unlike a new ease object, so code that needs a curved result
    // from an object must set its rate.
    EXPECT_EQ(EaseData::defaultValue.EaseRate, 2.0f);
    auto e = EaseObject::Create();
    EXPECT_EQ(e->EaseData.EaseRate, 0.0f);  // an ease object's own default rate is 0
}

TEST_F(EasingTest, ObjectsRunFromTheNextUpdateAndCompleteByMode) {
    std::vector<float> values;
    int completes = 0;
    auto e = EaseObject::Create(0, 10, 1);
    e->SetOnUpdate([&](EaseObject& o) {
         values.push_back(o.Value);
     }).SetOnComplete([&](EaseObject&) { ++completes; });
    // Creation only queues the object, so it isn't in the table before the first Step.
    EXPECT_FALSE(EasingManager::HasEaseObject(e->ID()));
    // This Step both adds the object and advances it: 0.5 of 1 second gives 5 between 0 and 10.
    Step(0.5f);
    EXPECT_TRUE(EasingManager::HasEaseObject(e->ID()));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values[0], 5);
    // Applies the object's current progress to another range: halfway from 100 to 200 is 150.
    EXPECT_FLOAT_EQ(e->GetValue(100, 200), 150);
    // The time reaches 1.2, past the duration of 1, yet the value must stop at the end value.
    Step(0.7f);
    EXPECT_FLOAT_EQ(e->Value, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(EasingManager::HasEaseObject(e->ID()));  // leaves on the next update
    Step(0.1f);
    EXPECT_FALSE(EasingManager::HasEaseObject(e->ID()));
    // The Step that takes the object out doesn't call its update callback again.
    EXPECT_EQ(values.size(), 2u);

    // Duration 0 completes on its first update at progress 1; reversed at 0 too.
    int quick = 0;
    auto zero = EaseObject::Create(0, 1, 0);
    // Adds 1 for the right value and 100 for a wrong one. With the reversed object's 10, the sum
    // is 11 only if both complete exactly once.
    zero->SetOnComplete([&](EaseObject& o) { quick += o.Value == 1 ? 1 : 100; });
    auto reversed = EaseObject::Create(0, 1, 1);
    reversed->SetReverse(true).SetOnComplete([&](EaseObject&) { quick += 10; });
    Step(0.0f);
    EXPECT_EQ(quick, 11);
}

TEST_F(EasingTest, LoopStopAndPingPong) {
    int loops = 0, pings = 0, stops = 0;
    auto loop = EaseObject::Create(0, 1, 0.5f);
    loop->SetCompleteMode(EaseCompleteMode::loop).SetOnComplete([&](EaseObject&) { ++loops; });
    auto ping = EaseObject::Create(0, 1, 0.5f);
    ping->SetCompleteMode(EaseCompleteMode::pingPong).SetOnComplete([&](EaseObject&) { ++pings; });
    auto stop = EaseObject::Create(0, 1, 0.5f);
    stop->SetCompleteMode(EaseCompleteMode::stop).SetOnComplete([&](EaseObject&) { ++stops; });
    // Each Step is one whole duration, and 0.5 is exact in binary, so each Step completes the
    // looping objects once without rounding trouble.
    for (int i = 0; i < 4; ++i) Step(0.5f);
    EXPECT_EQ(loops, 4);
    EXPECT_FLOAT_EQ(loop->Value, 0);  // restarted at StartValue
    EXPECT_EQ(pings, 4);
    // The direction flips on each completion, so after four it is forward again.
    EXPECT_FALSE(ping->Reverse);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(stop->Active);
    // Stop mode only deactivates the object. It stays in the table, which is what lets it be
    // activated again below.
    EXPECT_TRUE(EasingManager::HasEaseObject(stop->ID()));
    // The object resumes at its end, so the next Step completes it a second time.
    stop->SetActive(true);
    Step(0.1f);
    EXPECT_EQ(stops, 2);
}

TEST_F(EasingTest, QueueOrderingAddsRemovesAndFailingCallbacks) {
    std::vector<int64_t> added, removed;
    auto& m = EasingManager::Instance();
    m.OnEaseObjectAdd.push_back([&](int64_t id) { added.push_back(id); });
    m.OnEaseObjectRemove.push_back([&](int64_t id) { removed.push_back(id); });

    // Removed before the update that adds it: still added by that update, and runs.
    int ran = 0;
    auto early = EaseObject::Create(0, 1, 1);
    early->SetOnUpdate([&](EaseObject&) { ++ran; });
    early->Remove();
    Step(0.1f);
    EXPECT_TRUE(EasingManager::HasEaseObject(early->ID()));
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(added.size(), 1u);
    // The removal is reported even though the object wasn't in the table yet.
    EXPECT_EQ(removed, std::vector<int64_t>{early->ID()});
    Step(0.1f);  // the early removal was used up before the add: it keeps running
    EXPECT_TRUE(EasingManager::HasEaseObject(early->ID()));
    EXPECT_EQ(ran, 2);

    // A callback that creates and removes only touches the queues.
    std::shared_ptr<EaseObject> child;
    auto parent = EaseObject::Create(0, 1, 1);
    // The first call queues both the child's creation and the parent's own removal. Neither may
    // change the table during the running update, so both show up one Step later.
    parent->SetOnUpdate([&](EaseObject& self) {
        // Creates the child once only, should the callback run again.
        if (!child) child = EaseObject::Create(0, 1, 1);
        EasingManager::RemoveEaseObject(self);
    });
    Step(0.1f);
    EXPECT_FALSE(EasingManager::HasEaseObject(child->ID()));
    Step(0.1f);
    EXPECT_TRUE(EasingManager::HasEaseObject(child->ID()));
    EXPECT_FALSE(EasingManager::HasEaseObject(parent->ID()));

    // An update callback that throws is not called again.
    int throws = 0, completed = 0;
    auto broken = EaseObject::Create(0, 1, 0);
    broken->SetOnUpdate([&](EaseObject&) {
        ++throws;
        throw std::runtime_error("target destroyed");
    });
    // Stop mode would normally keep the object in the table, so its absence at the end is due to
    // the exception.
    broken->SetCompleteMode(EaseCompleteMode::stop).SetOnComplete([&](EaseObject&) {
        ++completed;
    });
    Step(0.1f);
    EXPECT_EQ(completed, 1);  // the completion check still ran
    Step(0.1f);
    EXPECT_EQ(throws, 1);
    EXPECT_FALSE(EasingManager::HasEaseObject(broken->ID()));

    // Asking to remove nothing, or an unknown id, is answered with false and not treated as an
    // error.
    EXPECT_FALSE(EasingManager::TryRemoveEaseObject(std::optional<int64_t>{}));
    EXPECT_FALSE(EasingManager::TryRemoveEaseObject(int64_t{987654}));
    EXPECT_EQ(EasingManager::GetEaseObject(987654), nullptr);
    EXPECT_NE(early->ID(), parent->ID());
}

TEST_F(EasingTest, SaveAndLoadRebuildTheTable) {
    int updates = 0;
    auto a = EaseObject::Create(0, 1, 2);
    a->SetOnUpdate([&](EaseObject&) { ++updates; });
    auto b = EaseObject::Create(0, 1, 2);
    Step(0.5f);
    b->Remove();
    auto saved = EasingManager::Save();
    ASSERT_EQ(saved.size(), 1u);  // b waits for removal
    EXPECT_FLOAT_EQ(saved[0].Time, 0.5f);
    // Loading replaces the table with new objects under new ids, which join on the next Step. The
    // old id is no longer found.
    EasingManager::Load(saved);
    EXPECT_FALSE(EasingManager::HasEaseObject(a->ID()));
    Step(0.5f);
    auto live = EasingManager::Save();
    ASSERT_EQ(live.size(), 1u);
    // 0.5 from the save plus 0.5 from this Step. A restart from zero would show 0.5.
    EXPECT_FLOAT_EQ(live[0].Time, 1.0f);  // resumed where it was saved
    EXPECT_EQ(updates, 2);                // the rebuilt object shares the callbacks
}

TEST_F(EasingTest, SceneObjectShortcutsAndInterpolators) {
    auto* obj = Engine::World::Get().CreateObject("Mover");
    obj->transform().SetLocalPosition({1, 0, 0});
    auto e = Ease::EaseMoveLocal(obj, {3, 2, 0}, 1);
    Step(0.5f);
    // Halfway from (1, 0, 0) to (3, 2, 0). The halves are exact in floating point, so plain
    // equality works.
    EXPECT_EQ(obj->transform().localPosition(), Engine::Vec3(2, 1, 0));
    auto back = EaseObject::Create(0, 1, 1);
    back->SetEasingType(EasingType::backOut).SetEaseRate(2);
    // Set by hand to get an overshoot without running the curve. Vectors follow it past the end,
    // 10 * 1.2 = 12.
    back->Value = 1.2f;
    EXPECT_FLOAT_EQ(Ease::EaseVector(Engine::Vec2{0, 0}, Engine::Vec2{10, 0}, *back).x, 12);
    Engine::Color c = Ease::EaseColor({0, 0, 0, 0}, {1, 1, 1, 1}, *back);
    EXPECT_FLOAT_EQ(c.r, 1);  // colours clamp the overshoot
}
