// The wave in a corridor: it moves at 45 degrees, up while the input is held and down
// otherwise, lies flat on the floor without sinking into it, turns its body along its
// path, never falls under gravity, and draws its trail in the player's colour.
#include <cmath>

#include "engine/render/LineRenderer.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/Wave.h"
#include "game/maingame/character/WaveCharacter.h"
#include "tests/game/maingame/character/ModeFixture.h"

namespace CharacterTest {

class WaveScene : public ModeScene {
protected:
    void Ready(float y = 5) {
        Corridor(-5, 300, 10);
        wave = MakeMode<WaveCharacter>(4, {0, y, 0});
        ASSERT_NE(wave, nullptr);
        StartRun();
        Seconds(0.1);
    }
    // Largest |dy / dx - slope| over the frames of `seconds` in which it moved.
    float SlopeError(double seconds, float slope) {
        float worst = 0;
        Vec3 p = wave->transform().position();
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) {
            Frame();
            Vec3 q = wave->transform().position();
            if (q.x - p.x > 1e-4f)
                worst = std::max(worst, std::fabs((q.y - p.y) / (q.x - p.x) - slope));
            p = q;
        }
        return worst;
    }
    WaveCharacter* wave = nullptr;
};

TEST_F(WaveScene, MovesAt45DegreesUpWhileHeldAndDownOtherwise) {
    Ready();
    // The first frame after a change may hold the step of the old direction.
    Hold();
    Frame();
    EXPECT_LT(SlopeError(0.3, 1), 1e-3f);
    Release();
    Frame();
    EXPECT_LT(SlopeError(0.3, -1), 1e-3f);
    EXPECT_EQ(wave->GetRigidbody()->gravityScale, 0);
    EXPECT_FALSE(GameConfig::gameOver);
}

TEST_F(WaveScene, LiesFlatOnTheFloorWithoutSinkingIntoIt) {
    Ready(1);
    Seconds(0.5);
    ASSERT_TRUE(wave->grounded);
    // Resting on the floor, with no more than the physics' contact skin between them.
    float half = wave->baseSize.y / 2;
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_GE(Y(wave), half - 0.005f) << "frame " << i;
        EXPECT_LE(Y(wave), half + 0.02f) << "frame " << i;
    }
    EXPECT_NEAR(std::fabs(wave->BodyAngle()), 180, 0.01f);
    // Off the floor it points along the climb, then along the dive.
    Hold();
    Seconds(0.3);
    EXPECT_NEAR(wave->BodyAngle(), 225 - 360, 0.01f);
    Release();
    Seconds(0.15);
    EXPECT_NEAR(wave->BodyAngle(), 135, 0.01f);
}

TEST_F(WaveScene, ReversedGravityReversesTheInputAndNothingRestoresGravity) {
    Ready();
    wave->ChangeGravityDirection();
    wave->SetDirection();
    wave->SetGravity(3);
    Frame();
    Frame();
    EXPECT_EQ(wave->GetRigidbody()->gravityScale, 0) << "forced back every step";
    Hold();
    Frame();
    EXPECT_LT(SlopeError(0.3, -1), 1e-3f);
}

TEST_F(WaveScene, TheTrailFollowsTheWaveInThePlayersColour) {
    Ready();
    auto* trail = wave->gameObject()->GetComponentInChildren<Engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    Hold();
    Seconds(0.5);
    EXPECT_GT(trail->positionCount(), 20);
    auto chosen = Avatar::ChosenColors().color1;
    EXPECT_FLOAT_EQ(trail->startColor.r, chosen.r);
    EXPECT_FLOAT_EQ(trail->startColor.a, 1);
    EXPECT_FLOAT_EQ(trail->endColor.a, 0);
    // Points older than the trail's time are gone: it spans about `time` of flight.
    int before = trail->positionCount();
    Seconds(2);
    EXPECT_LT(trail->positionCount(), before + static_cast<int>(trail->time / kFrame) + 2);
}

TEST_F(WaveScene, RunningIntoAWallKillsItAtEitherSize) {
    for (float size : {1.0f, 0.6f}) {
        Restart();
        Ready(1);
        wave->character->SetSize(size);
        // A wall from the floor up, ahead of the wave as it slides along the floor.
        Block(6, 2, {1, 4});
        Seconds(1);
        EXPECT_TRUE(GameConfig::gameOver) << "size " << size;
        EXPECT_LT(wave->transform().position().x, 6) << "size " << size;
    }
}

}  // namespace CharacterTest
