// The UFO on a floor: one jump per press, in the air as well as on the ground, a hop of
// about one and a half blocks, and the tip of its body after a jump.
#include <vector>

#include "game/maingame/character/Ufo.h"
#include "game/maingame/character/UfoCharacter.h"
#include "tests/game/maingame/character/ModeFixture.h"

namespace CharacterTest {

class UfoScene : public ModeScene {
protected:
    void Ready() {
        Corridor(-5, 300, 12);
        ufo = MakeMode<UfoCharacter>(3, {0, 0.4f, 0});
        ASSERT_NE(ufo, nullptr);
        ufo->AddOnRotate([this](bool jump, float) {
            if (jump) jumps.push_back(Now());
        });
        StartRun();
        Seconds(0.3);
        ASSERT_TRUE(ufo->grounded);
    }
    // A press held for `frames` frames, then released.
    void Tap(int frames = 3) {
        Hold();
        Frames(frames);
        Release();
        Frame();
    }
    UfoCharacter* ufo = nullptr;
    std::vector<double> jumps;
};

TEST_F(UfoScene, EveryPressJumpsOnceOnTheGroundAndInTheAir) {
    Ready();
    float v = ufo->character->current.velocity;
    // A long press is one jump, not one per landing.
    Hold();
    Seconds(1.2);
    EXPECT_EQ(jumps.size(), 1u);
    Release();
    Seconds(0.5);
    ASSERT_TRUE(ufo->grounded);
    jumps.clear();
    // Falling in mid-air, a press gives the full jump velocity again.
    Tap();
    Seconds(0.3);
    ASSERT_FALSE(ufo->grounded);
    ASSERT_LT(ufo->YVelocity(), 0);
    Hold();
    Frame();
    Frame();
    EXPECT_GT(ufo->YVelocity(), 0.8f * v);
    Release();
    Frame();
    Tap();
    EXPECT_EQ(jumps.size(), 3u);
    EXPECT_EQ(GameConfig::jumpCount, 4);
}

TEST_F(UfoScene, PressesInTwoFollowingStepsGiveTwoJumps) {
    Ready();
    // 20 ms frames: one fixed step each.
    Hold();
    Engine::World::Get().Frame(0.02);
    Release();
    Engine::World::Get().Frame(0.02);
    Hold();
    Engine::World::Get().Frame(0.02);
    Release();
    Engine::World::Get().Frame(0.02);
    EXPECT_EQ(jumps.size(), 2u);
}

TEST_F(UfoScene, AHopRisesAboutOneAndAHalfBlocks) {
    Ready();
    float y0 = Y(ufo), top = y0;
    Tap(2);
    for (int i = 0; i < 40; ++i) {
        Frame();
        top = std::max(top, Y(ufo));
    }
    EXPECT_NEAR(top - y0, 1.5f, 0.1f);
    EXPECT_TRUE(ufo->grounded);
}

TEST_F(UfoScene, AJumpTipsTheBodyAndLandingLevelsItAgain) {
    Ready();
    auto* body = ufo->gameObject()->GetComponentInChildren<Ufo>();
    ASSERT_NE(body, nullptr);
    Tap();
    Seconds(0.15);
    // A body that is not exactly level counts as tipped below 0 and goes to -15.
    float tip = ufo->BodyAngle();
    EXPECT_LE(tip, 0);
    EXPECT_GE(tip, -15.01f);
    Tap();
    Seconds(0.1);
    EXPECT_NEAR(ufo->BodyAngle(), -15, 0.01f);
    Seconds(1.5);
    ASSERT_TRUE(ufo->grounded);
    EXPECT_EQ(body->tipAngle(), 0);
    EXPECT_NEAR(ufo->BodyAngle(), 0, 0.5f) << "the contact turns it back to the floor";
}

TEST_F(UfoScene, UnderReversedGravityItRestsLevelAgainstTheRoof) {
    Ready();
    ufo->ChangeGravityDirection();
    ufo->SetDirection();
    Seconds(1.5);
    ASSERT_TRUE(ufo->grounded) << "it fell up onto the roof";
    EXPECT_GT(Y(ufo), 11);
    // Drawn mirrored, a body level in its own frame shows its dome away from the roof.
    EXPECT_NEAR(ufo->BodyAngle(), 0, 0.5f);
}

// The tip after a jump: the stored angle moved toward the limit by the step length,
// limited to the limit either way and negated.
TEST(UfoTip, GetRotationAngleMovesTowardTheLimitAndClampsIt) {
    struct Case {
        float current, max, dt, expected;
    } cases[] = {
        {0, 15, 0.02f, -0.3f},     // level: a slight clockwise tip
        {359.7f, 15, 0.02f, -15},  // already tipped below 0 (stored near 360)
        {10, 15, 0.5f, -12.5f},    // halfway to the limit
        {10, 15, 2, -15},          // the step clamps to 1
        {-30, 15, 0, 15},          // limited from below
        {0, -15, 0.02f, -15},      // reversed: below 15 gives -15
        {359.7f, -15, 0.02f, 15},  // reversed: 15 or more gives 15
    };
    for (auto c : cases)
        EXPECT_NEAR(Ufo::GetRotationAngle(c.current, c.max, c.dt), c.expected, 1e-4f)
            << c.current << " " << c.max << " " << c.dt;
}

}  // namespace CharacterTest
