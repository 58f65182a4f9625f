/*
 * Steps particle systems by hand and a trail by World frames, then compares the live counts with
 * numbers worked out from rate, lifetime and burst times. The particle fixture resets the World
 * around each test and seeds Random, so a run can be repeated. The expected counts rest on the
 * 0.02 s step and the fixture's rate and lifetime, so changing one of these changes them.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace Engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Random::Seed(7);
        ps = World::Get().CreateObject("Dust")->AddComponent<ParticleSystem>();
        // At 50 per second, one 0.02 s step emits one particle; equal ends of the lifetime range
        // make it live 0.5 s.
        ps->rateOverTime = 50;
        ps->startLifetime = {0.5f, 0.5f};
    }
    void TearDown() override { World::Get().Reset(); }
    void Run(float seconds) {
        // The slack absorbs rounding in the summed t: without it Run(0.2f) could take an eleventh
        // step and emit one particle too many.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) ps->Simulate(0.02f);
    }
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTest, EmissionOnAndOff) {
    Run(0.2f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->SetEmissionEnabled(false);
    EXPECT_FALSE(ps->isEmitting());
    Run(0.2f);
    EXPECT_EQ(ps->particleCount(), 10);  // none new, none old enough to die
    // The last particle was born at about 0.2 s and dies at 0.7 s, before this run ends at 0.8 s.
    Run(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->SetEmissionEnabled(true);
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, StopLetsParticlesFinishAndClearRemovesThem) {
    auto* child =
        World::Get().CreateObject("Sparks", ps->gameObject())->AddComponent<ParticleSystem>();
    child->rateOverTime = 50;
    Run(0.2f);
    child->Simulate(0.2f);
    ps->Stop();
    // Stop and Play called on the parent reach the child's system too.
    EXPECT_FALSE(child->isEmitting());
    EXPECT_EQ(ps->particleCount(), 10);
    Run(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(child->isEmitting());
    Run(0.2f);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, BurstsGravityAndLifeCurves) {
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->duration = 1;
    ps->bursts = {{0, 12}, {0.5f, 3}};
    ps->gravityModifier = 1;
    ps->startSpeed = {0, 0};
    ps->startLifetime = {2, 2};
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 12);
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 15);
    // Falling under gravity from rest.
    EXPECT_LT(ps->particles()[0].position.y, -0.5f);
    Run(1.0f);
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleTest, LoopingSystemsRepeatTheirBurstsEachCycle) {
    ps->rateOverTime = 0;
    ps->duration = 0.5f;
    // A cycle lasts 0.5 s, so 5 at 0, 2 at 0.25, 5 at 0.5, 2 at 0.75 and 5 at 1.0 give 5, 12 and
    // 19 at the checks; the 10 s lifetime keeps them all alive.
    ps->bursts = {{0.25f, 2}, {0, 5}};  // in any order
    ps->startLifetime = {10, 10};
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 5);
    Run(0.5f);  // the second burst, then the new cycle's first
    EXPECT_EQ(ps->particleCount(), 12);
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 19);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    ps->spreadAngle = 90;
    Run(0.2f);
    std::vector<Vec3> first;
    for (auto& p : ps->particles()) first.push_back(p.position);
    ps->Clear();
    // Seeding again before the second system's first step makes both draw the same random
    // sequence, so positions can be compared exactly.
    Random::Seed(7);
    ps->Play();
    auto* again = World::Get().CreateObject("Again")->AddComponent<ParticleSystem>();
    again->rateOverTime = 50;
    again->startLifetime = {0.5f, 0.5f};
    again->spreadAngle = 90;
    for (int i = 0; i < 10; ++i) again->Simulate(0.02f);
    ASSERT_EQ(again->particleCount(), static_cast<int>(first.size()));
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again->particles()[i].position, first[i]);
}

TEST(TrailTest, EmittingOnAndOffAndPointsExpire) {
    World::Get().Reset();
    auto* o = World::Get().CreateObject("Trail");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    // Five frames take 0.083 s, less than the 0.1 s a point lives; the ten below take 0.167 s, so
    // the old points expire while movement adds none.
    for (int i = 0; i < 5; ++i) {
        o->transform().SetPosition({static_cast<float>(i), 0, 0});
        World::Get().Frame(1.0 / 60);
    }
    EXPECT_EQ(trail->positionCount(), 5);
    trail->emitting = false;
    for (int i = 0; i < 10; ++i) {
        o->transform().SetPosition({10.0f + i, 0, 0});
        World::Get().Frame(1.0 / 60);
    }
    EXPECT_EQ(trail->positionCount(), 0);
    World::Get().Reset();
}

}  // namespace
