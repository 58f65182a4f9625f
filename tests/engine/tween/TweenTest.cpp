/*
 * Steps the world in fixed frames and compares tweened positions, scales, colours and plain floats
 * with values worked out from the easing curves. Running tweens are held globally rather than by
 * the test, so the fixture kills them before and after each test. The tests follow a tween through
 * its delay, loops and completion callback, and through the ways it can end early: a kill, a
 * forced completion or the loss of its target.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace Engine;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Tween::KillAll();
        obj = World::Get().CreateObject("Panel");
    }
    void TearDown() override {
        Tween::KillAll();
        World::Get().Reset();
    }
    // Frames of 0.05 s for `seconds`.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient a hair under 6 still gives 6
        // frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) World::Get().Frame(0.05);
    }
    GameObject* obj = nullptr;
};

TEST_F(TweenTest, EveryCurveStartsAtTheStartAndEndsExactlyAtTheEnd) {
    for (int e = 0; e < static_cast<int>(Ease::Count); ++e) {
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1), 1) << e;
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1);     // overshoots
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1);  // springs past
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    // 1 - 0.5 * 0.5 = 0.75; the test of the default curve relies on the same number.
    EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Linear, 0.3f), 0.3f, 1e-6f);

    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::OutBack, Ease::OutElastic, Ease::OutQuad}) {
        // The pass before left x at -18, so each curve needs a fresh start.
        obj->transform().SetPosition({0, 0, 0});
        bool done = false;
        Tween::DOMoveX(obj->transform(), -18, 0.5f).SetEase(e).OnComplete([&] { done = true; });
        Run(0.25f);
        EXPECT_FALSE(done);
        // 5 frames and now 6 more make 0.55 s, just past the tween's 0.5 s, so the end value must
        // be exact and not merely close.
        Run(0.3f);
        EXPECT_TRUE(done);
        EXPECT_EQ(obj->transform().position().x, -18);
    }
}

TEST_F(TweenTest, DefaultCurveIsOutQuadAndStartValueIsTakenAfterTheDelay) {
    obj->transform().SetLocalScale({1, 1, 1});
    // No SetEase here, so the default curve applies.
    Tween::DOScale(obj->transform(), 3, 1).SetDelay(0.5f);
    Run(0.25f);
    obj->transform().SetLocalScale({2, 2, 2});  // moved during the delay
    Run(0.75f);                                 // 0.5 s into the tween
    // From 2 to 3 at 0.75 of the way is 2.75. A start value taken at creation would give 1 + 2 *
    // 0.75 = 2.5 instead.
    EXPECT_NEAR(obj->transform().localScale().x, 2 + 0.75f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(obj->transform().localScale().x, 3);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    // Each case moves y from 0 to 10 in one second per play; `after` is the time run in seconds
    // and `expect` the y then.
    struct Case {
        int loops;
        LoopType type;
        float after;
        float expect;
        bool active;
    } cases[] = {
        {2, LoopType::Restart, 1.5f, 5, true},    // second play, halfway
        {2, LoopType::Restart, 2.5f, 10, false},  // ended at the end
        {2, LoopType::Yoyo, 1.5f, 5, true},       // coming back
        {2, LoopType::Yoyo, 2.5f, 0, false},      // ended where it started
        {3, LoopType::Yoyo, 3.5f, 10, false},    {2, LoopType::Incremental, 2.5f, 20, false},
        {-1, LoopType::Yoyo, 10.5f, 5, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + " loops, type " + std::to_string(int(c.type)));
        obj->transform().SetLocalPosition({0, 0, 0});
        Tweener t = Tween::DOLocalMoveY(obj->transform(), 10, 1)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type);
        Run(c.after);
        EXPECT_NEAR(obj->transform().localPosition().y, c.expect, 1e-3f);
        EXPECT_EQ(t.IsActive(), c.active);
        // Some cases stop while their tween still runs; it would go on moving the object in the
        // next case.
        Tween::KillAll();
    }
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
    auto* img = obj->AddComponent<Image>();
    img->color.a = 0;
    auto* group = obj->AddComponent<CanvasGroup>();
    group->alpha = 0;
    Time::SetTimeScale(0);
    // SetUpdate(true) puts this tween on real time, while the group's fade below follows the
    // scaled game time.
    Tween::DOFade(*img, 1, 0.5f).SetUpdate(true).SetEase(Ease::Linear);
    Tween::DOFade(*group, 1, 0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-3f);
    EXPECT_EQ(group->alpha, 0);
    Time::SetTimeScale(1);
    // The image has now had 0.5 s and is done; the group had none of the paused time, so it is
    // only halfway.
    Run(0.25f);
    EXPECT_EQ(img->color.a, 1);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
}

TEST_F(TweenTest, DestroyedTargetsEndQuietlyAndKillStopsATargetsTweens) {
    auto* img = obj->AddComponent<Image>();
    bool completed = false;
    Tween::DOColor(*img, {1, 0, 0, 1}, 1).OnComplete([&] { completed = true; });
    Tween::DOMove(obj->transform(), {5, 5, 0}, 1);
    Run(0.2f);
    World::Get().Destroy(obj);
    // Long enough for both tweens to have finished, had the target lived; the callback must not
    // fire for a destroyed one.
    Run(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveCount(), 0);

    auto* other = World::Get().CreateObject("Other");
    auto* a = other->AddComponent<Image>();
    Tween::DOFade(*a, 0, 1);
    Tween::DOScale(other->transform(), 2, 1);
    int ends = 0;
    Tween::DOMoveX(other->transform(), 4, 1).OnComplete([&] { ++ends; });
    // Matches by exact target: the scale and the move belong to the transform, the fade to the
    // image, so two end and the fade goes on.
    EXPECT_EQ(Tween::Kill(other->transform()), 2);
    EXPECT_TRUE(Tween::IsTweening(a));
    Run(0.5f);
    // A plain kill leaves the value where it is and does not jump to the end.
    EXPECT_EQ(other->transform().localScale().x, 1);
    // Given the object, this reaches the tweens of its components; `true` completes them, so alpha
    // lands on 0 after half of its second.
    EXPECT_EQ(Tween::KillAllOf(other, true), 1);
    EXPECT_EQ(a->color.a, 0);
    Tweener t = Tween::DOMoveX(other->transform(), 4, 1).OnComplete([&] { ++ends; });
    // Jumps to the end and runs the callback at once, without a frame. The count is 1 because the
    // killed move above never reported.
    t.Complete();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(other->transform().position().x, 4);
}

TEST_F(TweenTest, CompletionCanChainTheNextTween) {
    // A page slide: to 0, then a nudge and an elastic settle.
    obj->transform().SetPosition({19.2f, 0, 0});
    bool settled = false;
    // Each callback starts a tween on the same transform while the finished one is still
    // reporting, so adding tweens from inside a completion has to work.
    Tween::DOMoveX(obj->transform(), 0, 0.2f).OnComplete([&] {
        Tween::DOMoveX(obj->transform(), -0.75f, 0.05f).OnComplete([&] {
            Tween::DOMoveX(obj->transform(), 0, 1.5f).SetEase(Ease::OutElastic).OnComplete([&] {
                settled = true;
            });
        });
    });
    Run(0.2f);
    EXPECT_EQ(obj->transform().position().x, 0);
    // Covers the 0.05 s nudge and barely starts the settle, so x is still on the negative side.
    Run(0.1f);
    EXPECT_LT(obj->transform().position().x, 0);
    Run(1.6f);
    EXPECT_TRUE(settled);
    EXPECT_EQ(obj->transform().position().x, 0);
}

TEST_F(TweenTest, AnyFloatRunsToItsEndAndStopsWithItsOwner) {
    auto* owner = obj->AddComponent<CanvasGroup>();
    float owned = 0, unowned = 0;
    // The last argument ties the tween to a component's life; with nullptr, as below, nothing but
    // its own end or a kill stops it.
    Tween::To([&] { return owned; }, [&](float v) { owned = v; }, 10, 1, owner)
        .SetEase(Ease::Linear);
    Tween::To([&] { return unowned; }, [&](float v) { unowned = v; }, 4, 1, nullptr);
    Run(0.5f);
    EXPECT_NEAR(owned, 5, 1e-3f);
    // Destroying the object takes the owner with it: `owned` stays at 5 while the other float runs
    // on to 4.
    World::Get().Destroy(obj);
    Run(1.0f);
    EXPECT_NEAR(owned, 5, 1e-3f);  // ended quietly with its owner
    EXPECT_EQ(unowned, 4);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}
