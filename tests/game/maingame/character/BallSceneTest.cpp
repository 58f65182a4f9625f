// The ball in a corridor: a press on ground reverses gravity and it crosses to the other
// surface; a held press keeps reversing at every landing; its roll follows gravity.
#include <cmath>

#include "game/maingame/character/Ball.h"
#include "game/maingame/character/BallCharacter.h"
#include "tests/game/maingame/character/ModeFixture.h"

namespace CharacterTest {

class BallScene : public ModeScene {
protected:
    void Ready(float height = 8) {
        Corridor(-5, 200, height);
        ball = MakeMode<BallCharacter>(2, {0, 0.5f, 0});
        ASSERT_NE(ball, nullptr);
        StartRun();
        Seconds(0.3);
        ASSERT_TRUE(ball->grounded);
    }
    float Gravity() const { return ball->character->current.gravity; }
    BallCharacter* ball = nullptr;
};

TEST(BallRoll, GetRotationAngleTurnsClockwiseUnderNormalGravity) {
    struct Case {
        float anglemax, t, total, gravity, expected;
    } cases[] = {{360, 0.4f, 0.8f, 17, -180}, {360, 0.4f, 0.8f, -17, 180},
                 {360, 0.8f, 0.8f, 0, -360},  {360, 0.2f, 0.8f, -1, 90},
                 {360, 0, 0.8f, 17, 0},       {360, 1.6f, 0.8f, 17, -720}};
    for (auto c : cases)
        EXPECT_FLOAT_EQ(
            Bontu::MainGame::Ball::GetRotationAngle(c.anglemax, c.t, c.total, c.gravity),
            c.expected)
            << c.t << " s at gravity " << c.gravity;
}

TEST_F(BallScene, APressOnGroundCrossesAnEightToNineBlockCorridorInAboutAThirdOfASecond) {
    for (float height : {8.0f, 9.0f}) {
        Restart();
        Ready(height);
        float g = Gravity();
        Tap();
        EXPECT_FLOAT_EQ(Gravity(), -g) << "a press reverses gravity";
        double took = UntilGrounded(1.0);
        EXPECT_GT(took, 0.2) << height;
        EXPECT_LT(took, 0.4) << height;
        EXPECT_NEAR(Y(), height - 0.5f, 0.05f) << "on the ceiling of " << height;
        // A second press brings it back down.
        Tap();
        EXPECT_GT(UntilGrounded(1.0), 0.2);
        EXPECT_NEAR(Y(), 0.5f, 0.05f);
        EXPECT_FALSE(GameConfig::gameOver);
    }
}

TEST_F(BallScene, HoldingReversesAtEveryLandingAndAnAirPressWaitsForGround) {
    Ready();
    CharacterInput::ScriptPress();
    int reversals = 0;
    float last = Gravity();
    for (int i = 0; i < 90; ++i) {
        Frame();
        if (Gravity() != last) ++reversals;
        last = Gravity();
    }
    // 1.5 s of crossings of about 0.3 s each.
    EXPECT_GE(reversals, 4);
    EXPECT_LE(reversals, 6);
    CharacterInput::ScriptRelease();
    UntilGrounded(1.0);

    // A tap in the air does nothing; one held through the landing acts on it.
    Tap();
    Frames(3);
    ASSERT_FALSE(ball->grounded);
    float before = Gravity();
    Tap();
    EXPECT_EQ(Gravity(), before) << "a tap in the air";
    CharacterInput::ScriptPress();
    ASSERT_GT(UntilGrounded(1.0), 0);
    Frames(2);
    EXPECT_EQ(Gravity(), -before) << "a press held through the landing";
}

TEST_F(BallScene, TheBodyRollsAFullTurnIn08SecondsAndChangesDirectionWithoutAJump) {
    Ready();
    auto* body = ball->body.get();
    ASSERT_NE(body, nullptr);
    auto angle = [&] { return body->transform().eulerAngles().z; };
    // 0.2 s of rolling on the floor is a quarter turn clockwise.
    float a0 = angle();
    Seconds(0.2);
    EXPECT_NEAR(std::remainder(angle() - a0 + 90.0f, 360.0f), 0, 1.0f);
    // Through a reversal, no step turns more than the roll's own rate allows.
    CharacterInput::ScriptPress();
    float prev = angle(), worst = 0;
    for (int i = 0; i < 40; ++i) {
        if (i == 3) CharacterInput::ScriptRelease();
        Frame();
        worst = std::max(worst, std::fabs(std::remainder(angle() - prev, 360.0f)));
        prev = angle();
    }
    EXPECT_LT(worst, 360.0f / 0.8f * 0.02f * 1.01f + 0.01f);
    // Under reversed gravity it rolls counter-clockwise, and stays upright (no mirror).
    a0 = angle();
    Seconds(0.2);
    EXPECT_NEAR(std::remainder(angle() - a0 - 90.0f, 360.0f), 0, 1.0f);
    EXPECT_GT(ball->transform().localScale().y, 0);
}

}  // namespace CharacterTest
