// The camera rig against a character drawn at its interpolated pose.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/level/CameraFollow.h"

namespace {

using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using Bontu::MainGame::CameraFollow;
using Engine::Physics2D;
using Engine::Vec3;
using Engine::World;

// Checks that a running character drawn between physics steps does not shake against the camera.
// The test moves an interpolated body at constant velocity, projects its drawn pose through the
// camera's view after each frame and compares the result with an early frame, while the rig's own
// transform has to stay on the physics pose. World, events and configuration are global, so they
// are reset before and after each test.
class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
    }
    void TearDown() override {
        World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
    }
};

TEST_F(CameraFollowTest, DrawnCharacterKeepsItsPlaceInTheDrawnViewAt144Hz) {
    auto* character = World::Get().CreateObject("Character");
    character->transform().SetPosition({0, 0.5f, 0});
    auto* body = character->AddComponent<Engine::Rigidbody2D>();
    body->gravityScale = 0;
    body->interpolation = Engine::RigidbodyInterpolation2D::Interpolate;
    auto* run = World::Get().CreateObject("Run")->AddComponent<Bontu::MainGame::CharacterRun>();
    run->follow = true;

    auto* rig = World::Get().CreateObject("Rig")->AddComponent<CameraFollow>();
    rig->transform().SetPosition({0, 0.5f, -10});
    auto* cam =
        World::Get().CreateObject("Camera", rig->gameObject())->AddComponent<Engine::Camera>();
    rig->target = character;
    rig->characterRun = run;
    // The end of the map lies far past the roughly 29 units covered below, so the run does not
    // reach it.
    rig->mapLength = 1e6f;
    rig->UpdateFollow(3.5f);
    std::vector<float> published;
    EventsConfig::AddUpdatePositionEvent([&](Vec3 p) { published.push_back(p.x); });

    World::Get().Frame(1.0 / 144);
    body->SetVelocity({10.4f, 0});
    float offset = 0;
    // With a fixed step of 0.02 s, almost three of these frames fall on one physics step: the
    // physics pose jumps by about 0.2 units at a time, while the drawn pose moves a little each
    // frame.
    for (int i = 0; i < 400; ++i) {
        World::Get().Frame(1.0 / 144);
        Vec3 drawn = Physics2D::InterpolatedPosition(character->transform(),
                                                     Physics2D::InterpolationAlpha());
        Engine::Mat34 view = cam->View(0).worldToScreen;
        float onScreen = view.Point(drawn).x;
        // The first ten frames let the motion settle; offset is overwritten each time, so frame 9
        // supplies the reference.
        if (i < 10) {
            offset = onScreen;
            continue;
        }
        // Steady running: the character stays at the same place in the drawn view...
        ASSERT_NEAR(onScreen, offset, 1e-3f) << "frame " << i;
        // ...while the rig and what it publishes stay on the physics pose.
        ASSERT_EQ(rig->transform().position().x, character->transform().position().x + 3.5f);
        ASSERT_EQ(published.back(), rig->transform().position().x);
    }
}

}  // namespace
