// The items acting on a running cube: a ring takes a press only within its buffer and
// once per pass, a speed changer sets the speed on the step the cube touches it and the
// run keeps to the beat after it, a pointer's dash ends on landing and on game over,
// and a secret coin counts once.
#include <cmath>

#include "engine/core/Time.h"
#include "game/maingame/item/ItemSpeedControlBase.h"
#include "game/maingame/item/JumpingRing.h"
#include "game/maingame/item/PointerEffectFire.h"
#include "game/maingame/item/SecretCoinControl.h"
#include "tests/game/maingame/item/ItemFixture.h"

namespace ItemTest {

namespace {
float X(const CharacterControlBase* c) { return c->transform().position().x; }
}  // namespace

TEST_F(ItemScene, ARingTakesAPressOnlyWithinItsBufferAndOncePerPass) {
    const float ringVelocity = 25.72f;  // yellow, cube, normal size
    // The press comes `early` seconds before the cube's front meets the ring.
    for (float early : {0.06f, 0.16f}) {
        Restart();
        auto* c = Ready(0);
        ASSERT_NE(c, nullptr);
        c->Jump(12);
        Frames(3);
        float speed = GameConfig::levesldata->currentSpeed;
        Vec3 p = c->transform().position();
        float gap = 0.5f + 0.6f + speed * early;  // cube half width, ring radius, travel
        Item("Blocks/Items/RingYellow", p.x + gap, p.y + 0.3f);
        launches.clear();
        Hold();
        Frame();
        Release();
        Frames(20);
        bool launched = false;
        for (auto& l : launches) launched |= std::fabs(l.vy - ringVelocity) < 1e-3f;
        EXPECT_EQ(launched, early < CharacterInput::kPressBuffer)
            << "press " << early << " s early";
    }
    // Held through the ring: one launch, however long the cube stays inside.
    Restart();
    auto* c = Ready(0);
    ASSERT_NE(c, nullptr);
    c->Jump(12);
    Frames(3);
    Vec3 p = c->transform().position();
    auto* ring =
        Item("Blocks/Items/RingYellow", p.x + 1.2f, p.y + 0.3f)->GetComponent<JumpingRing>();
    launches.clear();
    for (int i = 0; i < 12; ++i) {
        Hold();
        Frame();
        Release();
        Frame();
    }
    int rings = 0;
    for (auto& l : launches) rings += std::fabs(l.vy - ringVelocity) < 1e-3f;
    EXPECT_EQ(rings, 1);
    EXPECT_FALSE(ring->onJump) << "reset when the cube left it";
}

TEST_F(ItemScene, ASpeedChangerSetsTheSpeedOnTheStepItIsTouchedAndTheRunKeepsToTheBeat) {
    auto* c = Ready(0);
    ASSERT_NE(c, nullptr);
    const float blue = GameConfig::levesldata->currentSpeed;
    const float red = GameConfig::ItemDataConfig->speeds.redSpeed;
    auto* changer = Item("Blocks/Items/SpeedRed", X(c) + 4, 0.7f);
    // The level compiler's rule: the speed changes where the cube's front meets the
    // trigger (one unit wide, centred on the changer).
    const float switchX = changer->transform().position().x - 0.5f - 0.5f;
    const double switchT = Now() + (switchX - X(c)) / blue;
    float lastFront = X(c) + 0.5f;
    for (int i = 0; i < 60 && GameConfig::levesldata->currentSpeed != red; ++i) {
        lastFront = X(c) + 0.5f;
        Frame();
    }
    ASSERT_FLOAT_EQ(GameConfig::levesldata->currentSpeed, red);
    // Touched on this step: the front had not reached the trigger a step before, and
    // it has passed the trigger's edge by at most one step's travel now.
    EXPECT_LT(lastFront, switchX + 0.5f + 1e-3f);
    EXPECT_LE(X(c) + 0.5f - (switchX + 0.5f), blue * Engine::Time::kFixedStep + 1e-3f);
    Seconds(1);
    float beatX = switchX + red * static_cast<float>(Now() - switchT);
    EXPECT_NEAR(X(c), beatX, red * Engine::Time::kFixedStep)
        << "a step's travel at most off the beat";
}

TEST_F(ItemScene, APointersDashEndsOnLandingAndOnGameOver) {
    for (bool gameOver : {false, true}) {
        Restart();
        auto* c = Ready(0);
        ASSERT_NE(c, nullptr);
        auto* body = c->GetRigidbody();
        auto constraints = body->constraints;
        // Downwards from the top of a jump; held, so only landing (or game over) ends it.
        Item("Blocks/Items/PointerGreen", X(c) + 2.6f, 2.2f, gameOver ? 20.0f : -35.0f);
        Hold();
        bool dashed = false;
        for (int i = 0; i < 40 && !dashed; ++i) {
            Frame();
            dashed = run->onPointerNow();
        }
        ASSERT_TRUE(dashed) << (gameOver ? "up" : "down");
        EXPECT_TRUE(c->effectPointer);
        Frames(15);
        auto* fire = c->gameObject()->GetComponentInChildren<PointerEffectFire>();
        ASSERT_NE(fire, nullptr);
        EXPECT_TRUE(fire->activeNow());
        if (gameOver) {
            EXPECT_TRUE(run->onPointerNow()) << "still rising while held";
            EventsConfig::Gameover();
            Frame();
            EXPECT_FALSE(run->onPointerNow());
            EXPECT_EQ(c->gameObject()->GetComponentInChildren<PointerEffectFire>(), nullptr);
        } else {
            for (int i = 0; i < 60 && run->onPointerNow(); ++i) Frame();
            EXPECT_FALSE(run->onPointerNow()) << "landed";
            EXPECT_LT(c->transform().position().y, 0.8f) << "on the floor, jump still held";
            Frames(10);
            EXPECT_FALSE(c->effectPointer);
            EXPECT_EQ(body->constraints, constraints);
            EXPECT_EQ(c->gameObject()->GetComponentInChildren<PointerEffectFire>(), nullptr);
        }
        Release();
    }
}

TEST_F(ItemScene, ASecretCoinCountsOnceAndRisesAway) {
    auto* c = Ready(0);
    ASSERT_NE(c, nullptr);
    auto* coin = Item("Blocks/Items/Coin", X(c) + 2, 0.5f);
    Engine::Ref<Engine::GameObject> coinRef = coin;
    auto* control = coin->GetComponent<SecretCoinControl>();
    Frames(12);
    EXPECT_TRUE(control->collected());
    EXPECT_EQ(GameConfig::coinCount, 1);
    // A second touch in the same life (the twin, or a collider entering again) is no coin.
    auto* box = c->gameObject()->GetComponentInChildren<Engine::BoxCollider2D>();
    control->OnTriggerEnter2D(*box);
    EXPECT_EQ(GameConfig::coinCount, 1);
    Seconds(0.5);
    EXPECT_EQ(coinRef.get(), nullptr) << "gone after rising";
}

}  // namespace ItemTest
