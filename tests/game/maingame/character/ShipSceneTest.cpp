// The ship in a corridor: it climbs only while the input is held and sinks otherwise,
// mirrored under reversed gravity, never under gravity of its own; its exhaust follows
// the input; its body's roll comes from a damped accumulator.
#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/Ship.h"
#include "game/maingame/character/ShipCharacter.h"
#include "tests/game/maingame/character/ModeFixture.h"

namespace CharacterTest {

class ShipScene : public ModeScene {
protected:
    void Ready(float y = 5) {
        Corridor(-5, 300, 10);
        ship = MakeMode<ShipCharacter>(1, {0, y, 0});
        ASSERT_NE(ship, nullptr);
        StartRun();
    }
    // Frames for `seconds`; counts the frames whose vertical velocity rose and fell.
    struct Trend {
        int rose = 0, fell = 0;
    };
    Trend Fly(double seconds) {
        Trend t;
        float v = ship->YVelocity();
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) {
            Frame();
            float now = ship->YVelocity();
            if (now > v) ++t.rose;
            if (now < v) ++t.fell;
            v = now;
        }
        return t;
    }
    ShipCharacter* ship = nullptr;
};

TEST_F(ShipScene, ClimbsOnlyWhileHeldAndSinksOtherwise) {
    Ready();
    float y0 = Y(ship);
    Trend idle = Fly(0.4);
    EXPECT_EQ(idle.rose, 0);
    EXPECT_GT(idle.fell, 10);
    EXPECT_LT(Y(ship), y0 - 0.3f) << "without input it sinks, with no gravity of its own";
    for (int round = 0; round < 3; ++round) {
        Hold();
        Frame();  // the step that reads the press
        Trend held = Fly(0.3);
        EXPECT_EQ(held.fell, 0) << "round " << round;
        EXPECT_GT(held.rose, 10) << "round " << round;
        Release();
        Frame();
        Trend released = Fly(0.3);
        EXPECT_EQ(released.rose, 0) << "round " << round;
        EXPECT_GT(released.fell, 10) << "round " << round;
    }
    EXPECT_FALSE(GameConfig::gameOver);
}

TEST_F(ShipScene, ClimbAndDiveAreQuickAndLimitedByDrag) {
    Ready(1);
    Hold();
    Seconds(0.3);
    float climb = ship->YVelocity();
    Seconds(0.7);
    float top = ship->YVelocity();
    // Most of the top speed within 0.3 s, and a top speed near the run's, so the ship
    // can follow a 45-degree corridor but never runs away from the player.
    EXPECT_GT(climb, 0.7f * top);
    EXPECT_GT(top, 8.5f);
    EXPECT_LT(top, 11.0f);
    Release();
    Seconds(0.25);
    EXPECT_LT(ship->YVelocity(), 0) << "a release turns a full climb into a dive within 0.25 s";
}

TEST_F(ShipScene, ReversedGravityMirrorsTheInputAndTheGravityScaleStaysZero) {
    Ready();
    auto* rb = ship->GetRigidbody();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->gravityScale, 0);
    ship->ChangeGravityDirection();
    ship->SetDirection();
    ship->SetGravity(5);
    EXPECT_EQ(rb->gravityScale, 0);
    EXPECT_LT(ship->character->current.gravity, 0) << "the data keeps the sign";
    float y0 = Y(ship);
    Hold();
    Seconds(0.4);
    EXPECT_LT(ship->YVelocity(), -3);
    EXPECT_LT(Y(ship), y0 - 0.3f);
    // Drawn mirrored, a body turned up in its own frame points its nose down the screen.
    auto* body = ship->gameObject()->GetComponentInChildren<Ship>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->targetRotation().z, 10);
    Release();
    Seconds(0.6);
    EXPECT_GT(ship->YVelocity(), 3);
}

TEST_F(ShipScene, TheExhaustPlaysWhileHeldAndStopsClearedOnRelease) {
    Ready();
    auto* exhaust = ship->flyParticle.get();
    ASSERT_NE(exhaust, nullptr);
    Seconds(0.1);
    EXPECT_FALSE(exhaust->isPlaying());
    Hold();
    Seconds(0.2);
    EXPECT_TRUE(exhaust->isEmitting());
    EXPECT_GT(exhaust->particleCount(), 0);
    // The player's first colour, ten times over.
    auto chosen = Avatar::ChosenColors().color1;
    EXPECT_FLOAT_EQ(exhaust->startColor.g, chosen.g * 10);
    Release();
    Frame();
    Frame();
    EXPECT_FALSE(exhaust->isEmitting());
    EXPECT_EQ(exhaust->particleCount(), 0);
}

TEST_F(ShipScene, TheBodyTiltsWithTheClimbInTheAirAndLevelsOnTheGround) {
    Ready();
    auto* body = ship->gameObject()->GetComponentInChildren<Ship>();
    ASSERT_NE(body, nullptr);
    Hold();
    Seconds(0.4);
    float vy = ship->YVelocity();
    EXPECT_NEAR(body->targetRotation().z, vy * 4, 4 * 1.0f);
    EXPECT_LT(body->roll(), -5) << "held input rolls the body";
    float nose = ship->BodyAngle();
    EXPECT_GT(nose, 10) << "nose up while climbing";
    Release();
    Seconds(2);
    ASSERT_TRUE(ship->grounded);
    EXPECT_EQ(body->targetRotation(), Vec3{});
    EXPECT_NEAR(ship->BodyAngle(), 0, 1);
}

// One step of the roll accumulator: 0.035 toward the input's side, damped by the
// moving base while input and accumulator agree (0 counts as the held side) and by the
// turning base otherwise, raised to the step length x 10.
TEST(ShipRoll, DampRollFollowsTheInputWithItsTwoDampings) {
    const float moving = 0.3f, turning = 0.5f, step = 0.02f;
    struct Case {
        float offset, input, expected;
    } cases[] = {
        {0, 1, 0.035f * std::pow(moving, 0.2f)},
        {0, -1, -0.035f * std::pow(turning, 0.2f)},
        {0.1f, 1, 0.135f * std::pow(moving, 0.2f)},
        {0.1f, -1, 0.065f * std::pow(turning, 0.2f)},
        {-0.1f, -1, -0.135f * std::pow(moving, 0.2f)},
        {-0.1f, 1, -0.065f * std::pow(turning, 0.2f)},
    };
    for (auto c : cases)
        EXPECT_NEAR(Ship::DampRoll(c.offset, c.input, moving, turning, step), c.expected, 1e-6f)
            << c.offset << " " << c.input;
    // Held for long, the roll settles where the push and the damping balance.
    float offset = 0;
    for (int i = 0; i < 200; ++i) offset = Ship::DampRoll(offset, 1, moving, turning, step);
    float k = std::pow(moving, 0.2f);
    EXPECT_NEAR(offset, 0.035f * k / (1 - k), 1e-5f);
    EXPECT_NEAR(offset * -200, -25.7f, 0.1f);
}

}  // namespace CharacterTest
