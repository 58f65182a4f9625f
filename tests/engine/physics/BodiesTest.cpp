/*
 * Runs small physics scenes and checks velocities, frozen axes, ray hits and interpolated poses
 * against values worked out by hand. Scenes are built from objects with bodies and colliders, then
 * advanced with Step, where 50 steps make one second, or with whole world frames when component
 * hooks must run too. Several tests change a transform directly and expect both ray queries and
 * the next step to see the change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "PhysicsFixture.h"

using namespace Engine;
using PhysicsTesting::ContactLog;

namespace {
// Moves its object by a fixed offset every fixed step, as the run driver does.
class Pusher : public Component {
    BR_COMPONENT(Pusher, Component, step)
public:
    // At 50 fixed steps a second this is 10 units per second.
    Vec2 step{0.2f, 0};
    // Moves the transform and not a body, so physics has to notice the change before it steps.
    void FixedUpdate() override { transform().Translate({step.x, step.y, 0}, Space::World); }
};
}  // namespace
BR_REGISTER_COMPONENT(Pusher)

class BodiesTest : public PhysicsTesting::PhysicsTest {};

TEST_F(BodiesTest, GravityScaleAndVelocity) {
    auto* o = Object("Box", {0, 10});
    auto* rb = Body(o);
    o->AddComponent<BoxCollider2D>();
    Step(50);  // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    rb->gravityScale = -2;
    // Sets the vertical speed back to zero, so one second at scale -2 ends at +19.62.
    rb->SetVelocity({1, 0});
    Step(50);
    EXPECT_NEAR(rb->velocity().y, 2 * 9.81f, 0.1f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
    rb->gravityScale = 0;
    rb->drag = 1;
    Vec2 before = rb->velocity();
    Step(50);
    // Drag of 1 over one second leaves about 37 percent of the speed, well under the half tested
    // here.
    EXPECT_LT(rb->velocity().Length(), before.Length() * 0.5f);
}

TEST_F(BodiesTest, FrozenAxesKeepTheirValueThroughContacts) {
    Block("Floor", {0, -0.5f}, {20, 1});
    // A frozen box that a falling box lands on off-centre and a pushing box leans on.
    auto* held = Object("Held", {0, 0.5f});
    auto* rb = Body(held);
    // Only x and rotation are frozen, so the box still rests on the floor through contact along y.
    rb->constraints =
        RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation;
    held->AddComponent<BoxCollider2D>();
    auto* pusher = Object("Pusher", {-1.2f, 0.5f});
    Body(pusher)->constraints = RigidbodyConstraints2D::FreezeRotation;
    pusher->AddComponent<BoxCollider2D>();
    // Its centre is 0.4 to the side of the held box, so the landing would tip that box if its
    // rotation were free.
    auto* faller = Object("Faller", {0.4f, 3});
    Body(faller);
    faller->AddComponent<BoxCollider2D>();
    for (int i = 0; i < 100; ++i) {
        // Renews the sideways push before each step and passes the current y speed through, so
        // gravity and contacts keep acting on the pusher.
        pusher->GetComponent<Rigidbody2D>()->SetVelocity(
            {3, pusher->GetComponent<Rigidbody2D>()->velocity().y});
        Step();
        // Compared exactly: a frozen axis may not drift even by a rounding error, so being pushed
        // away and corrected afterwards would fail.
        EXPECT_EQ(held->transform().position().x, 0.0f);
        EXPECT_EQ(held->transform().eulerAngles().z, 0.0f);
    }
    EXPECT_EQ(rb->velocity().x, 0.0f);
    // Locked in place entirely: gravity no longer moves it either.
    rb->constraints = RigidbodyConstraints2D::FreezeAll;
    // Freezing stops the simulation from moving the body, but a position set by code still takes
    // effect and is then held.
    held->transform().SetPosition({0, 5, 0});
    Step(20);
    EXPECT_EQ(held->transform().position().y, 5.0f);
    EXPECT_EQ(held->transform().position().x, 0.0f);
}

TEST_F(BodiesTest, MovedTransformsMoveBodiesBeforeTheNextStep) {
    // A run root moved every fixed step by the frame loop carries its body along.
    Block("Floor", {50, -0.5f}, {100, 1});
    auto* root = Object("Root", {0, 0});
    root->AddComponent<Pusher>();
    auto* box = Object("Box", {0, 0.5f}, root);
    Body(box)->constraints = RigidbodyConstraints2D::FreezeRotation;
    box->AddComponent<BoxCollider2D>();
    // Half a second holds about 25 fixed steps of 0.2, so the root ends near x = 5; the lower
    // bound of 4.5 leaves room for a step on the edge.
    for (int i = 0; i < 30; ++i) World::Get().Frame(1.0 / 60.0);
    float x = box->transform().position().x;
    EXPECT_NEAR(x, root->transform().position().x, 1e-4f);
    EXPECT_GT(x, 4.5f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    // A static block moved by code is found where it now is.
    auto* block = Block("Block", {0, 10});
    EXPECT_EQ(Physics2D::Raycast({0, 12}, {0, -1}, 5).collider, block);
    // No step follows before the rays below, so the query itself must pick up the new position.
    block->transform().SetPosition({30, 10, 0});
    EXPECT_FALSE(Physics2D::Raycast({0, 12}, {0, -1}, 5));
    EXPECT_EQ(Physics2D::Raycast({30, 12}, {0, -1}, 5).collider, block);
    // Scaled by code: the shape follows.
    block->transform().SetLocalScale({1, 4, 1});
    // The height grows to 4, which puts the top at 10 + 2 = 12, two below the ray's start.
    EXPECT_NEAR(Physics2D::Raycast({30, 14}, {0, -1}, 5).distance, 2, 1e-4f);
}

TEST_F(BodiesTest, InterpolatedPoseBlendsTheLastTwoSteps) {
    auto* o = Object("Box", {0, 0});
    auto* rb = Body(o);
    rb->gravityScale = 0;
    rb->interpolation = RigidbodyInterpolation2D::Interpolate;
    o->AddComponent<BoxCollider2D>();
    rb->SetVelocity({10, 0});
    Step(2);
    // At speed 10 each step covers 0.2, so the last two poses are 0.2 and 0.4. A factor of 0 gives
    // the older, 1 the newer and 0.5 the middle, 0.3.
    EXPECT_NEAR(rb->InterpolatedPosition(0).x, 0.2f, 1e-5f);
    EXPECT_NEAR(rb->InterpolatedPosition(0.5f).x, 0.3f, 1e-5f);
    EXPECT_NEAR(rb->InterpolatedPosition(1).x, 0.4f, 1e-5f);
    auto* child = Object("Sprite", {0.4f, 1}, o);
    // The child has no body of its own and sits at the body's x, so it follows the blended pose of
    // the body above it.
    EXPECT_NEAR(Physics2D::InterpolatedPosition(child->transform(), 0.5f).x, 0.3f, 1e-5f);
    rb->interpolation = RigidbodyInterpolation2D::None;
    // Without interpolation the factor is ignored and the current pose comes back.
    EXPECT_NEAR(rb->InterpolatedPosition(0).x, 0.4f, 1e-5f);
}

TEST_F(BodiesTest, TheSameSceneRepeatsBitForBit) {
    auto run = [&] {
        // Both runs must begin from an empty world, or objects of the first would disturb the
        // second.
        World::Get().Reset();
        for (int i = 0; i < 40; ++i)
            Block(std::string("B").append(std::to_string(i)), {i + 0.5f, -0.5f});
        auto* slope = Object("Slope", {0, 0})->AddComponent<PolygonCollider2D>();
        slope->points = {{20, 0}, {24, 0}, {24, 4}};
        // The points are assigned directly, so the collider is refreshed before the bodies are
        // simulated.
        slope->Refresh();
        std::vector<Rigidbody2D*> bodies;
        for (int i = 0; i < 6; ++i) {
            auto* o = Object(std::string("Box").append(std::to_string(i)),
                             {2.0f + i * 2.3f, 1.0f + i * 0.7f});
            bodies.push_back(Body(o));
            if (i % 2)
                o->AddComponent<CircleCollider2D>()->radius = 0.4f;
            else
                o->AddComponent<BoxCollider2D>()->size = {0.8f, 0.6f};
            bodies.back()->SetVelocity({3.0f + i, 0});
        }
        std::vector<float> poses;
        for (int s = 0; s < 200; ++s) {
            Step();
            for (auto* b : bodies) {
                poses.push_back(b->position().x);
                poses.push_back(b->position().y);
                poses.push_back(b->rotation());
            }
        }
        return poses;
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // Compares raw bytes, so even a difference in the last bit of one float among the recorded
    // poses fails.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

// A body moved with its colliders keeps their shapes; what changes their frame in the body
// (a scale above it, a new parent, a move below it) rebuilds them.
TEST_F(BodiesTest, ShapesOnABodyFollowWhatChangesTheirFrame) {
    auto* rig = Object("Rig", {0, 0});
    auto* scaled = Object("Scaled", {0, 0});
    scaled->transform().SetLocalScale({1, 3, 1});
    auto* carrier = Object("Carrier", {0, 0}, rig);
    // A kinematic body does not fall, so the steps between the cases leave the expected distances
    // unchanged.
    Body(carrier)->bodyType = RigidbodyType2D::Kinematic;
    auto* box = Block("Box", {1, 0}, {1, 1}, carrier);
    // How far below y = 10 a ray down at x meets the box.
    auto top = [](float x) {
        // A miss gives -1, which matches none of the expected distances.
        auto hit = Physics2D::Raycast({x, 10}, {0, -1}, 20);
        return hit ? hit.distance : -1.0f;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        float x, distance;
    };
    // The cases build on each other, so their order matters. In the last one the box is centred at
    // y = 3 with half height 1.5, so its top is at 4.5 and the distance is 5.5.
    const Case cases[] = {
        {"as made", [] {}, 1, 9.5f},
        {"rig moved",
         [&] {
             rig->transform().SetPosition({5, 1, 0});
         },
         6, 8.5f},
        {"rig turned",
         [&] {
             // The box's offset (1, 0) turns to (0, 1) around the rig at (5, 1), so its centre is
             // (5, 2), its top 2.5 and the distance 7.5.
             rig->transform().SetEulerAngles({0, 0, 90});
         },
         5, 7.5f},
        {"rig scaled",
         [&] {
             rig->transform().SetEulerAngles({0, 0, 0});
             rig->transform().SetLocalScale({1, 4, 1});
         },
         6, 7},
        {"box moved in the body",
         [&] {
             // The rig's scale of 4 applies to the offset as well: the centre is 1 + 4 = 5 and the
             // top 7, which leaves 3.
             box->transform().SetLocalPosition({1, 1, 0});
         },
         6, 3},
        {"rig scaled back",
         [&] {
             rig->transform().SetLocalScale({1, 1, 1});
         },
         6, 7.5f},
        {"carrier under a scaled parent", [&] { carrier->SetParent(scaled, false); }, 1, 5.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Asked once before the step and once after, because a query must see the change by itself
        // and the step must not undo it.
        EXPECT_NEAR(top(c.x), c.distance, 1e-4f);
        Step();
        EXPECT_NEAR(top(c.x), c.distance, 1e-4f);
    }
}
