// A ground band that follows the camera: a kinematic body moved by its transform every
// step, stopping and starting again, under a box that runs along it.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Engine;
using PhysicsTesting::ContactLog;

class MovingGroundTest : public PhysicsTesting::PhysicsTest {};

TEST_F(MovingGroundTest, ABoxKeepsOneContactWithABandThatStopsAndMovesAgain) {
    // Level blocks beside the band's path, so that a resting band could join them.
    for (int i = 0; i < 20; ++i) Block("Block", {static_cast<float>(i) * 3, -4.5f});
    auto* band = Object("Band", {0, 0});
    Body(band)->bodyType = RigidbodyType2D::Kinematic;
    auto* shape = band->AddComponent<BoxCollider2D>();
    shape->size = {400, 10};
    shape->offset = {0, -5};
    auto* runner = Object("Runner", {0, 0.5f});
    Body(runner)->constraints = RigidbodyConstraints2D::FreezeRotation;
    runner->AddComponent<BoxCollider2D>();
    auto* logger = runner->AddComponent<ContactLog>();
    Step(20);
    ASSERT_EQ(logger->enters, 1);
    float y = runner->transform().position().y;
    float x = 0;
    for (int i = 0; i < 300; ++i) {
        // Runs for 50 steps, then stands for 10 (a death, a pause), and so on.
        bool running = i % 60 < 50;
        if (running) x += 0.2f;
        runner->transform().SetPosition({x, runner->transform().position().y, 0});
        band->transform().SetPosition({x, 0, 0});
        Step();
        ASSERT_NEAR(runner->transform().position().y, y, 1e-4f) << "step " << i;
    }
    EXPECT_EQ(logger->enters, 1);
    EXPECT_EQ(logger->exits, 0);
    EXPECT_EQ(logger->stays, 320 - 1);
    // Rays find the band where it is now.
    auto hit = Physics2D::Raycast({x + 150, 5}, {0, -1}, 10);
    EXPECT_EQ(hit.collider, shape);
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
}
