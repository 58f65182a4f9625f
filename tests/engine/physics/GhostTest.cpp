#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsFixture.h"

using namespace Engine;
using PhysicsTesting::ContactLog;

// A 1 x 1 box carried along rows of 1 x 1 blocks by translating its parent 0.2 units
// every fixed step, as the game moves its character. Bodies rest on the solver's contact
// skin, up to kSkin off the surface; the height must not change along the row.
constexpr float kSkin = 0.02f;
class GhostTest : public PhysicsTesting::PhysicsTest {
protected:
    struct Run {
        GameObject* root;
        GameObject* box;
        ContactLog* log;
    };
    Run Carried(Vec2 start, float gravityScale, bool freezeRotation = false) {
        Run r;
        r.root = Object("Root", {0, 0});
        r.box = Object("Box", start, r.root);
        auto* rb = Body(r.box);
        rb->gravityScale = gravityScale;
        if (freezeRotation) rb->constraints = RigidbodyConstraints2D::FreezeRotation;
        r.box->AddComponent<BoxCollider2D>();
        r.log = r.box->AddComponent<ContactLog>();
        return r;
    }
    // Steps until settled, then checks every later step.
    template <class Check>
    void Slide(Run& r, int steps, Check&& check) {
        Step(10);
        ASSERT_EQ(r.log->enters, 1);
        int stays = r.log->stays;
        for (int i = 0; i < steps; ++i) {
            r.log->normals.clear();
            r.root->transform().Translate({0.2f, 0, 0}, Space::World);
            Step();
            ASSERT_EQ(r.log->stays, stays + i + 1) << "contact lost at step " << i;
            ASSERT_FALSE(r.log->normals.empty()) << "no contact points at step " << i;
            check(i);
        }
        EXPECT_EQ(r.log->exits, 0);
        EXPECT_EQ(r.log->enters, 1);
    }
    // Slides along a floor whose top is y = 0: level all the way, pushed straight up.
    void SlideOnFloor(Run& r, int steps) {
        float rest = 0;
        Slide(r, steps, [&](int i) {
            float y = r.box->transform().position().y;
            ASSERT_TRUE(y >= 0.5f - 0.006f && y <= 0.5f + kSkin) << y << " at step " << i;
            if (i == 0) rest = y;
            ASSERT_NEAR(y, rest, 1e-3f) << "step " << i;
            for (Vec2 n : r.log->normals) ASSERT_NEAR(n.x, 0, 1e-4f) << "step " << i;
        });
    }
};

TEST_F(GhostTest, GhostFreeFloorOfBlocks) {
    for (int i = 0; i < 200; ++i) Block("Block", {i + 0.5f, -0.5f});
    Run r = Carried({1.5f, 0.5f}, 1);
    SlideOnFloor(r, 900);
    EXPECT_GT(r.box->transform().position().x, 180.0f);
}

TEST_F(GhostTest, GhostFreeCeilingUnderReversedGravity) {
    for (int i = 0; i < 200; ++i) Block("Block", {i + 0.5f, 2.5f});
    Run r = Carried({1.5f, 1.5f}, -1);
    float rest = 0;
    Slide(r, 900, [&](int i) {
        float y = r.box->transform().position().y;
        ASSERT_TRUE(y <= 1.5f + 0.006f && y >= 1.5f - kSkin) << y << " at step " << i;
        if (i == 0) rest = y;
        ASSERT_NEAR(y, rest, 1e-3f) << "step " << i;
        for (Vec2 n : r.log->normals) {
            ASSERT_NEAR(n.x, 0, 1e-4f) << "step " << i;
            ASSERT_NEAR(n.y, -1, 1e-4f) << "step " << i;
        }
    });
}

TEST_F(GhostTest, GhostFreeJointOfFlatBlockAndSlope) {
    // Flat blocks up to x = 10, then a 45-degree rise of triangles on stacked blocks.
    for (int i = 0; i < 10; ++i) Block("Block", {i + 0.5f, -0.5f});
    for (int k = 0; k < 8; ++k) {
        for (int j = 0; j <= k; ++j) Block("Block", {10 + k + 0.5f, j - 0.5f});
        auto* tri = Object("Slope", {10.0f + k, float(k)})->AddComponent<PolygonCollider2D>();
        tri->points = {{0, 0}, {1, 0}, {1, 1}};
        tri->Refresh();
    }
    // Upright like the game's character: a free box pushed into a rise tips over.
    Run r = Carried({7.5f, 0.5f}, 1, true);
    const float s = std::sqrt(0.5f);
    Slide(r, 45, [&](int i) {
        for (Vec2 n : r.log->normals) {
            bool flat = std::fabs(n.x) < 1e-3f && std::fabs(n.y - 1) < 1e-3f;
            bool slope = std::fabs(n.x + s) < 1e-3f && std::fabs(n.y - s) < 1e-3f;
            ASSERT_TRUE(flat || slope) << "normal (" << n.x << ", " << n.y << ") at step " << i;
        }
    });
    // It has climbed onto the slope.
    EXPECT_GT(r.box->transform().position().y, 1.0f);
}

TEST_F(GhostTest, GhostFreeAfterABlockSlidesIntoPlace) {
    // A block of the row arrives late (an entrance animation, with or without a pause on
    // the way) and rests: the row is smooth again once it has settled.
    for (int pause : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE("pause of " + std::to_string(pause) + " steps");
        World::Get().Reset();
        for (int i = 0; i < 40; ++i)
            if (i != 20) Block("Block", {i + 0.5f, -0.5f});
        auto* late = Block("Late", {20.5f, -3.5f});
        for (int k = 1; k <= 6; ++k) {
            late->transform().SetPosition({20.5f, -3.5f + k * 0.5f, 0});
            Step(k == 3 ? pause + 1 : 1);
        }
        Run r = Carried({1.5f, 0.5f}, 1);
        SlideOnFloor(r, 150);
    }
}
