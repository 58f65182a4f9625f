/*
 * Checks that circle bodies rest at the surface height give or take their radius on rows of unit
 * blocks, whether dropped, carried by a parent that is translated, or set rolling. Every case
 * resets the world, rebuilds the row and the ball through the helpers, and steps the simulation
 * before reading the ball's position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

using namespace Engine;

// Circles on floors and ceilings made of rows of 1 x 1 blocks, which the level merges
// into one-sided outlines with seams at every whole x.
class CircleFloorTest : public PhysicsTesting::PhysicsTest {
protected:
    static Rigidbody2D* Ball(Vec2 pos, float radius, float gravityScale,
                             GameObject* parent = nullptr) {
        auto* o = Object("Ball", pos, parent);
        auto* rb = Body(o);
        rb->gravityScale = gravityScale;
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->Refresh();
        return rb;
    }
    // `top` is the surface height: each block is 1 high and centred half a unit below it, so
    // Row(0) fills y -1 to 0 and x 0 to `count`.
    static void Row(float top, int count = 60) {
        for (int i = 0; i < count; ++i) Block("Block", {i + 0.5f, top - 0.5f});
    }
};

TEST_F(CircleFloorTest, DroppedCirclesLandOnTheRowAtAndBetweenSeams) {
    struct Case {
        float x, height, radius;
    };
    const Case cases[] = {
        {5.0f, 2, 0.5f},  {5.0f, 5, 0.3f},  {5.3f, 5, 0.3f},
        {4.99f, 5, 0.3f}, {12.0f, 1, 0.1f}, {12.5f, 10, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "x " << c.x << " height " << c.height << " radius " << c.radius);
        World::Get().Reset();
        Row(0);
        Rigidbody2D* ball = Ball({c.x, c.height}, c.radius, 1);
        // The step count has to outlast the longest fall, from 10 down to 0.5: sqrt(2 * 9.5 /
        // 9.81) is about 1.4 simulated seconds.
        Step(150);
        EXPECT_NEAR(ball->position().y, c.radius, 0.02f);
        EXPECT_NEAR(ball->velocity().y, 0, 0.05f);
    }
}

TEST_F(CircleFloorTest, CarriedCirclesStayOnFloorAndUnderReversedCeiling) {
    // The run root moves 0.2 per step, so the circle passes over every seam exactly.
    struct Case {
        float rowTop, start, gravityScale;
    };
    // In the second case the blocks are centred at 3.5, so their underside is y = 3 and a ball of
    // radius 0.5 pulled upward rests at 2.5.
    const Case cases[] = {{0, 0.5f, 1}, {3, 2.5f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gravity scale " << c.gravityScale);
        World::Get().Reset();
        if (c.gravityScale > 0)
            Row(c.rowTop, 200);
        else
            for (int i = 0; i < 200; ++i) Block("Block", {i + 0.5f, c.rowTop + 0.5f});
        GameObject* root = Object("Root", {0, 0});
        Rigidbody2D* ball = Ball({2, c.start}, 0.5f, c.gravityScale, root);
        Step(20);
        for (int i = 0; i < 800; ++i) {
            root->transform().Translate({0.2f, 0, 0}, Space::World);
            Step();
            ASSERT_NEAR(ball->position().y, c.start, 0.02f) << "step " << i;
        }
        // The root covers 800 * 0.2 = 160 units, taking the ball from x = 2 to about 162, still
        // short of the row's end at 200.
        EXPECT_GT(ball->position().x, 150.0f);
    }
}

TEST_F(CircleFloorTest, RollingCircleKeepsToTheFloor) {
    for (float radius : {0.5f, 0.3f}) {
        SCOPED_TRACE(::testing::Message() << "radius " << radius);
        World::Get().Reset();
        Row(0, 200);
        Rigidbody2D* ball = Ball({1, radius}, radius, 1);
        Step(10);
        ball->SetVelocity({8, 0});
        // Stopping at x = 190 keeps the height check from running after the ball has rolled off
        // the row, which ends at 200.
        for (int i = 0; i < 600 && ball->position().x < 190; ++i) {
            Step();
            ASSERT_NEAR(ball->position().y, radius, 0.02f) << "step " << i;
        }
        EXPECT_GT(ball->position().x, 50.0f);
    }
}
