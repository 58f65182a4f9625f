// Building and tearing down level geometry costs work linear in its size, counted in
// steps through Box2D's fixture and body lists; and what stays keeps its contacts.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsInternal.h"

using namespace Engine;
using PhysicsTesting::ContactLog;

namespace {

uint64_t Work() {
    auto& c = PhysicsInternal::counters;
    return c.fixtureSteps + c.bodySteps;
}

}  // namespace

class TeardownTest : public PhysicsTesting::PhysicsTest {
protected:
    // A run of floor blocks with a step and a spike every few blocks, under one root.
    GameObject* Level(int blocks, float x0) {
        auto* root = Object("Level", {0, 0});
        for (int i = 0; i < blocks; ++i) {
            Block("Block", {x0 + static_cast<float>(i), -0.5f}, {1, 1}, root);
            if (i % 5 == 0) Block("Step", {x0 + static_cast<float>(i), 0.5f}, {1, 1}, root);
            if (i % 7 == 0) Block("Spike", {x0 + i + 0.5f, 0.25f}, {0.3f, 0.5f}, root);
        }
        return root;
    }

    // Work to destroy a level of `blocks` next to a body resting on a floor of its own
    // (or with nothing left, when `all`).
    uint64_t TeardownWork(int blocks, bool all) {
        World::Get().Reset();
        if (!all) {
            Block("Floor", {-100, -0.5f}, {10, 1});
            auto* box = Object("Box", {-100, 0.5f});
            Body(box)->constraints = RigidbodyConstraints2D::FreezeRotation;
            box->AddComponent<BoxCollider2D>();
        }
        GameObject* level = Level(blocks, 0);
        Step(3);
        uint64_t before = Work();
        if (all)
            World::Get().Reset();
        else
            World::Get().DestroyImmediate(level);
        Step();
        return Work() - before;
    }
};

TEST_F(TeardownTest, TearingDownTenTimesTheLevelCostsAboutTenTimesTheWork) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "the whole world" : "the level beside a resting body");
        uint64_t small = TeardownWork(200, all);
        uint64_t large = TeardownWork(2000, all);
        ASSERT_GT(small, 0u);
        EXPECT_LE(large, small * 15) << "small " << small << ", large " << large;
    }
}

TEST_F(TeardownTest, BuildingTenTimesTheLevelCostsAboutTenTimesTheWork) {
    auto build = [&](int blocks) {
        World::Get().Reset();
        uint64_t before = Work();
        Level(blocks, 0);
        Step();
        return Work() - before;
    };
    uint64_t small = build(200), large = build(2000);
    EXPECT_LE(large, small * 15) << "small " << small << ", large " << large;
}

// Many pieces leave at once beside a resting body: its floor stays solid, and its
// contact with the floor goes on without an end or a new start.
TEST_F(TeardownTest, ABodyRestingBesideATornDownLevelKeepsItsFloor) {
    Block("FloorA", {-100.5f, -0.5f}, {1, 1});
    Block("FloorB", {-99.5f, -0.5f}, {1, 1});
    auto* box = Object("Box", {-100.2f, 0.5f});
    Body(box)->constraints = RigidbodyConstraints2D::FreezeRotation;
    box->AddComponent<BoxCollider2D>();
    auto* logger = box->AddComponent<ContactLog>();
    GameObject* level = Level(300, 0);
    Step(30);
    float y = box->transform().position().y;
    ASSERT_EQ(logger->enters, 1);
    World::Get().DestroyImmediate(level);
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_NEAR(box->transform().position().y, y, 1e-3f);
    }
    EXPECT_EQ(logger->enters, 1);
    EXPECT_EQ(logger->exits, 0);
    // The floor still answers queries once the level is gone.
    EXPECT_EQ(Physics2D::Raycast({-100.5f, 3}, {0, -1}, 10).collider,
              box->GetComponent<Collider2D>());
    auto hit = Physics2D::RaycastAll({-100.5f, 3}, {0, -1}, 10);
    ASSERT_EQ(hit.size(), 2u);
    EXPECT_EQ(hit[1].collider->name(), "FloorA");
}
