/*
 * Checks which contact messages objects receive, in what order and on which step, along with the
 * normals they carry and the layer pairs that are ignored. Each test builds a scene with
 * ContactLog components on the objects of interest, steps the simulation, and compares the shared
 * log with the expected lines. Because that log keeps growing, most checks clear it first so that
 * it holds the messages of the last action alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

BR_REGISTER_COMPONENT(PhysicsTesting::ContactLog)

using namespace Engine;
using PhysicsTesting::ContactLog;
using Strings = std::vector<std::string>;

namespace {
struct Scene {
    GameObject* floor;
    GameObject* box;
    Rigidbody2D* rb;
};
}  // namespace

class ContactsTest : public PhysicsTesting::PhysicsTest {
protected:
    // A box resting on a floor block after a few steps.
    Scene Resting() {
        // The box's bottom and the floor's top both lie at y = 0, so they touch from the start and
        // the caller's first Step already reports Enter.
        Scene s;
        auto* floor = Block("Floor", {0, -0.5f}, {10, 1});
        s.floor = floor->gameObject();
        s.floor->AddComponent<ContactLog>();
        s.box = Object("Box", {0, 0.5f});
        s.rb = Body(s.box);
        s.box->AddComponent<BoxCollider2D>();
        s.box->AddComponent<ContactLog>();
        return s;
    }
};

TEST_F(ContactsTest, CollisionStartsContinuesAndEndsInThatOrder) {
    Scene s = Resting();
    Step();
    EXPECT_EQ(log(), (Strings{"Floor.Enter:Box", "Box.Enter:Floor"}));
    log().clear();
    Step();
    EXPECT_EQ(log(), (Strings{"Floor.Stay:Box", "Box.Stay:Floor"}));
    log().clear();
    // Contacts are found before bodies move: the end is reported one step after leaving.
    s.rb->SetVelocity({0, 20});
    Step();
    EXPECT_EQ(log(), (Strings{"Floor.Stay:Box", "Box.Stay:Floor"}));
    log().clear();
    Step();
    EXPECT_EQ(log(), (Strings{"Floor.Exit:Box", "Box.Exit:Floor"}));
    log().clear();
    Step();
    EXPECT_TRUE(log().empty());
}

TEST_F(ContactsTest, WithinAStepStartsComeBeforeContinuesBeforeEnds) {
    // This floor carries no ContactLog, so each contact adds a single line, written by the box.
    Block("Floor", {0, -0.5f}, {20, 1});
    auto box = [&](const char* name, float x) {
        auto* o = Object(name, {x, 0.5f});
        Body(o)->constraints = RigidbodyConstraints2D::FreezeRotation;
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<ContactLog>();
        return o;
    };
    box("Rest", -4);
    auto* leaver = box("Leaver", 4);
    Step(2);
    leaver->GetComponent<Rigidbody2D>()->SetVelocity({0, 50});
    // This step still reports Stay for the leaver, then moves it off the floor. Its Exit is
    // therefore due on the next step, the same one in which Lander first touches and Rest
    // continues, which puts all three kinds into one log.
    Step();
    log().clear();
    box("Lander", 0);
    Step();
    EXPECT_EQ(log(), (Strings{"Lander.Enter:Floor", "Rest.Stay:Floor", "Leaver.Exit:Floor"}));
}

TEST_F(ContactsTest, TriggersStartContinueAndEnd) {
    auto* zone = Object("Zone", {0, 0});
    zone->AddComponent<BoxCollider2D>()->isTrigger = true;
    zone->AddComponent<ContactLog>();
    auto* ball = Object("Ball", {0, 3});
    Body(ball)->gravityScale = 0;
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
    ball->AddComponent<ContactLog>();
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, -10});
    std::vector<Strings> steps;  // distinct consecutive steps
    for (int i = 0; i < 40; ++i) {
        Step();
        // Empty steps are dropped and runs of equal logs shrink to one entry, so the many Stay
        // steps while the ball crosses the zone count once. The test then depends on the order of
        // the phases and not on how many steps each one takes.
        if (!log().empty() && (steps.empty() || steps.back() != log())) steps.push_back(log());
        log().clear();
    }
    EXPECT_EQ(steps, (std::vector<Strings>{{"Zone.TriggerEnter:Ball", "Ball.TriggerEnter:Zone"},
                                           {"Zone.TriggerStay:Ball", "Ball.TriggerStay:Zone"},
                                           {"Zone.TriggerExit:Ball", "Ball.TriggerExit:Zone"}}));
}

TEST_F(ContactsTest, DisablingOrDestroyingAColliderEndsItsContacts) {
    struct Case {
        const char* what;
        void (*end)(Scene&);
        // Kept per case because deactivating the box gives a message to the floor's log alone,
        // while disabling its collider or destroying it tells both sides.
        Strings expected;
    };
    const Case cases[] = {
        {"disabled collider",
         [](Scene& s) { s.box->GetComponent<BoxCollider2D>()->SetEnabled(false); },
         {"Floor.Exit:Box", "Box.Exit:Floor"}},
        {"deactivated object", [](Scene& s) { s.box->SetActive(false); }, {"Floor.Exit:Box"}},
        {"destroyed object",
         [](Scene& s) { World::Get().DestroyImmediate(s.box); },
         {"Floor.Exit:Box", "Box.Exit:Floor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        Scene s = Resting();
        Step(2);
        log().clear();
        c.end(s);
        // No step runs between ending the contact and this check, so the Exit messages have to be
        // sent during the call itself. The later steps then prove that they are not sent a second
        // time.
        EXPECT_EQ(log(), c.expected);
        log().clear();
        Step(2);
        EXPECT_TRUE(log().empty());
    }
}

TEST_F(ContactsTest, NormalsPointFromTheOtherColliderTowardTheReceiver) {
    struct Case {
        const char* what;
        // `expected` is the normal as the box receives it; the block must get the opposite one.
        // For the ceiling, the block centred at 1.5 has its underside at y = 1, where the box's
        // top is, and gravity pulls up, so the box is pushed down: (0, -1).
        Vec2 gravity, blockPos, blockSize, boxPos, expected;
    };
    const Case cases[] = {
        {"floor", {0, -9.81f}, {0, -0.5f}, {10, 1}, {0, 0.5f}, {0, 1}},
        {"ceiling", {0, 9.81f}, {0, 1.5f}, {10, 1}, {0, 0.5f}, {0, -1}},
        {"wall", {9.81f, 0}, {1.5f, 0}, {1, 10}, {0.5f, 0}, {-1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        Physics2D::SetGravity(c.gravity);
        auto* block = Block("Block", c.blockPos, c.blockSize);
        auto* blockLog = block->gameObject()->AddComponent<ContactLog>();
        auto* box = Object("Box", c.boxPos);
        Body(box)->constraints = RigidbodyConstraints2D::FreezeRotation;
        box->AddComponent<BoxCollider2D>();
        auto* boxLog = box->AddComponent<ContactLog>();
        Step(5);
        ASSERT_FALSE(boxLog->normals.empty());
        for (Vec2 n : boxLog->normals) {
            EXPECT_NEAR(n.x, c.expected.x, 1e-4f);
            EXPECT_NEAR(n.y, c.expected.y, 1e-4f);
        }
        ASSERT_FALSE(blockLog->normals.empty());
        for (Vec2 n : blockLog->normals) {
            EXPECT_NEAR(n.x, -c.expected.x, 1e-4f);
            EXPECT_NEAR(n.y, -c.expected.y, 1e-4f);
        }
    }
}

TEST_F(ContactsTest, CompoundCollidersMoveWithTheirBodyAndTellBothObjects) {
    Block("Floor", {0, -0.5f}, {20, 1});
    auto* root = Object("Character", {0, 2});
    auto* rb = Body(root);
    rb->constraints = RigidbodyConstraints2D::FreezeRotation;
    root->AddComponent<ContactLog>();
    // Neither Feet nor Head has a Rigidbody2D of its own, so both colliders attach to the one on
    // the parent.
    auto* feet = Object("Feet", {0, 1.5f}, root);
    feet->AddComponent<BoxCollider2D>()->size = {1, 0.5f};
    feet->AddComponent<ContactLog>();
    auto* head = Object("Head", {0, 2.5f}, root);
    head->AddComponent<CircleCollider2D>();
    EXPECT_EQ(feet->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
    EXPECT_EQ(head->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    Step(60);
    // The feet collider (0.25 below its object) rests on the floor; the head keeps its place.
    EXPECT_NEAR(feet->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(head->transform().position().y - feet->transform().position().y, 1.0f, 1e-4f);
    // One touch is reported twice, to the object that holds the collider and to the object that
    // holds the body.
    EXPECT_NE(std::find(log().begin(), log().end(), "Feet.Stay:Floor"), log().end());
    EXPECT_NE(std::find(log().begin(), log().end(), "Character.Stay:Floor"), log().end());
    // The body's mass is its own, whatever its colliders add up to.
    rb->mass = 3;
    Step();
    // An impulse changes velocity by impulse / mass: 150 / 3 = 50. A mass worked out from the two
    // colliders would give a different speed.
    rb->AddForce({0, 3 * 50}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().y, 50, 0.5f);
}

TEST_F(ContactsTest, LayerMatrixKeepsPlayersApart) {
    int player = Layers::NameToLayer("Player");
    int ground = Layers::NameToLayer("ground");
    // SetUp has just reset the layer matrix, so these two checks describe its default state, on
    // which the rest of the test relies.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(player, player));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(player, ground));
    auto make = [&](const char* name, float y, int layer) {
        auto* o = Object(name, {0, y});
        o->layer = layer;
        Body(o)->constraints = RigidbodyConstraints2D::FreezeRotation;
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<ContactLog>();
        return o;
    };
    Block("Floor", {0, -0.5f}, {10, 1})->gameObject()->layer = ground;
    auto* a = make("A", 0.5f, player);
    // B starts directly above A, so both can only end at y = 0.5 if they pass through each other.
    auto* b = make("B", 3.0f, player);
    Step(80);
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);  // fell through A
    // The pair is switched off while A is resting on the floor, so the existing contact must end
    // with an Exit and A must drop. The matrix outlives this test's scene; the next SetUp restores
    // it.
    Physics2D::IgnoreLayerCollision(player, ground);
    Step(30);
    EXPECT_LT(a->transform().position().y, 0.0f);
    EXPECT_NE(std::find(log().begin(), log().end(), "A.Exit:Floor"), log().end());
}
