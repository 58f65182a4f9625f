/*
 * Checks what rays, overlap tests, bounds and closest points report about a small fixed scene and
 * the colliders each test adds to it. Most tests list cases in a table with distances worked out
 * by hand from the shapes' faces, then run the same query on every row. Later tests move, resize
 * or destroy colliders and query again, so that anything remembered from an earlier state shows up
 * as a wrong hit. Where bodies or blocks are added or moved, a Step usually comes before the
 * query.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

using namespace Engine;

class QueriesTest : public PhysicsTesting::PhysicsTest {
protected:
    void SetUp() override {
        // Has to come first, because it resets the world and would remove anything built before
        // it.
        PhysicsTesting::PhysicsTest::SetUp();
        ground = Layers::GetMask({"ground"});
        // The scene the cases are computed from: the floor fills x -5 to 5 and y -1 to 0, the wall
        // x 3 to 4 and y 0 to 3, and the trigger zone is a circle of radius 0.5 around (-3, 1).
        auto* floor = Block("Floor", {0, -0.5f}, {10, 1});
        floor->gameObject()->layer = Layers::NameToLayer("ground");
        auto* wall = Block("Wall", {3.5f, 1.5f}, {1, 3});
        wall->gameObject()->layer = Layers::NameToLayer("wall");
        auto* zone = Object("Zone", {-3, 1});
        zone->layer = Layers::NameToLayer("ground");
        zone->AddComponent<CircleCollider2D>()->isTrigger = true;
    }
    // Mask that lets through Floor and Zone but not Wall.
    uint32_t ground = 0;
};

TEST_F(QueriesTest, RayCastsReportTheFirstHit) {
    uint32_t all = Layers::kAll;
    struct Case {
        const char* what;
        Vec2 origin, dir;
        float distance;
        uint32_t mask;
        const char* hit;  // null: no hit
        Vec2 point, normal;
        float dist;
    };
    // The wall's face is 3 units from (0, 1), so a range of 10 reaches it and 2.5 does not. A ray
    // that starts inside a collider, or on its face heading in, hits at distance 0 with its own
    // origin as the point and its reversed direction as the normal. A zero direction or zero
    // length hits nothing.
    const Case cases[] = {
        {"down onto the floor", {1, 2}, {0, -1}, 10, all, "Floor", {1, 0}, {0, 1}, 2},
        {"right into the wall", {0, 1}, {1, 0}, 10, all, "Wall", {3, 1}, {-1, 0}, 3},
        {"too short", {0, 1}, {1, 0}, 2.5f, all, nullptr, {}, {}, 0},
        {"miss", {0, 1}, {0, 1}, 10, all, nullptr, {}, {}, 0},
        {"masked out", {0, 1}, {1, 0}, 10, ground, nullptr, {}, {}, 0},
        {"start inside", {3.5f, 1}, {1, 0}, 10, all, "Wall", {3.5f, 1}, {-1, 0}, 0},
        {"start on a face heading in", {3, 1}, {1, 0}, 10, all, "Wall", {3, 1}, {-1, 0}, 0},
        {"trigger", {-5, 1}, {1, 0}, 10, all, "Zone", {-3.5f, 1}, {-1, 0}, 1.5f},
        {"zero direction", {1, 2}, {0, 0}, 10, all, nullptr, {}, {}, 0},
        {"zero length", {1, 2}, {0, -1}, 0, all, nullptr, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit2D h = Physics2D::Raycast(c.origin, c.dir, c.distance, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h);
        EXPECT_EQ(h.collider->name(), c.hit);
        EXPECT_NEAR(h.point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(h.point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(h.normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(h.normal.y, c.normal.y, 1e-5f);
        EXPECT_NEAR(h.distance, c.dist, 1e-4f);
        // The fraction is the share of the requested range that was used: for the trigger case 1.5
        // / 10 = 0.15.
        EXPECT_NEAR(h.fraction, c.dist / c.distance, 1e-4f);
    }
    // A vertical face gives a normal with a vertical part of exactly zero.
    EXPECT_EQ(Physics2D::Raycast({0, 1}, {1, 0}, 10).normal.y, 0.0f);
    // With triggers left out the same ray passes through Zone and reaches Wall, so the full list
    // shrinks from two hits to one.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::Raycast({-5, 1}, {1, 0}, 10).collider->name(), "Wall");
    EXPECT_EQ(Physics2D::RaycastAll({-5, 1}, {1, 0}, 10).size(), 1u);
    Physics2D::queriesHitTriggers = true;
    EXPECT_EQ(Physics2D::RaycastAll({-5, 1}, {1, 0}, 10).size(), 2u);
}

TEST_F(QueriesTest, OverlapsFindCollidersInsideCirclesAndBoxes) {
    // The circle's lowest point decides: 0.2 - 0.3 = -0.1 is below the floor's top, while 0.4 -
    // 0.3 = 0.1 on the next line stays clear of it.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0.2f}, 0.3f)->name(), "Floor");
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0.4f}, 0.3f), nullptr);
    // The circle's top is at -3 + 2 = -1, exactly the floor's underside, so touching counts as
    // overlapping.
    EXPECT_EQ(Physics2D::OverlapCircle({0, -3}, 2, ground)->name(), "Floor");
    EXPECT_EQ(Physics2D::OverlapCircle({3.5f, 1}, 0.1f, ground), nullptr);  // wall masked out
    EXPECT_EQ(Physics2D::OverlapCircle({-3, 1}, 0.1f)->name(), "Zone");
    EXPECT_EQ(Physics2D::OverlapCircleAll({3, 0}, 0.5f).size(), 2u);  // floor and wall
    // The second argument is the full size, not the half size: 0.5 - 1.2 / 2 = -0.1 reaches the
    // floor, and 0.5 - 0.8 / 2 = 0.1 does not.
    EXPECT_EQ(Physics2D::OverlapBox({0, 0.5f}, {1, 1.2f})->name(), "Floor");
    EXPECT_EQ(Physics2D::OverlapBox({0, 0.5f}, {1, 0.8f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapBoxAll({3, 0.5f}, {2, 2}).size(), 2u);
    // A box without width finds nothing, even though it is centred inside the floor's area.
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {0, 1}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 2})->name(), "Wall");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), nullptr);
}

TEST_F(QueriesTest, CollidersGiveBoundsAndClosestPoints) {
    auto* c = Object("Ball", {2, 5})->AddComponent<CircleCollider2D>();
    c->offset = {1, 0};
    // The scale applies to the offset as well as the radius: the centre moves to 2 + 2 * 1 = 4 and
    // the radius grows from 0.5 to 1, so the lowest point is at y = 5 - 1 = 4.
    c->transform().SetLocalScale({2, 2, 1});
    Bounds b = c->bounds();
    EXPECT_NEAR(b.center.x, 4, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1, 1e-5f);
    Vec2 p = c->ClosestPoint({4, 0});
    EXPECT_NEAR(p.x, 4, 1e-5f);
    EXPECT_NEAR(p.y, 4, 1e-5f);
    // A point already inside the shape comes back unchanged instead of being pushed to the
    // outline.
    Vec2 inside = c->ClosestPoint({4, 5.5f});
    EXPECT_EQ(inside, (Vec2{4, 5.5f}));
    auto* poly = Object("Slope", {0, 10})->AddComponent<PolygonCollider2D>();
    poly->points = {{0, 0}, {1, 0}, {1, 1}};
    poly->Refresh();
    // The nearest side is the slope from (0, 10) to (1, 11), and (0, 11) projects onto its middle,
    // (0.5, 10.5).
    Vec2 q = poly->ClosestPoint({0, 11});
    EXPECT_NEAR(q.x, 0.5f, 1e-5f);
    EXPECT_NEAR(q.y, 10.5f, 1e-5f);
    auto* edge = Object("Edge", {0, 20})->AddComponent<EdgeCollider2D>();
    EXPECT_NEAR(edge->bounds().size().x, 1, 1e-5f);
    // The edge is hit from above and, on the next line, from below, so for rays it has two sides.
    // No Step has run since it was added.
    EXPECT_NEAR(Physics2D::Raycast({0, 22}, {0, -1}).distance, 2, 1e-4f);
    EXPECT_NEAR(Physics2D::Raycast({0, 18}, {0, 1}).distance, 2, 1e-4f);
}

// Bounds are remembered between reads: a field set by code, a move of the object or of its
// parent, and a shape made degenerate all show at once.
TEST_F(QueriesTest, BoundsFollowFieldsAndMovesAtOnce) {
    auto* parent = Object("Parent", {0, 0});
    auto* box = Object("Box", {1, 1}, parent)->AddComponent<BoxCollider2D>();
    // Inside this test the name hides the fixture's Step, and no simulation runs at all: the new
    // bounds must come from reading them.
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 center, extents;
    };
    // The rows build on each other, so their order matters. After the parent moves to x = 10 and
    // is scaled by 2, the offset of 1 puts the centre at 10 + 2 * 1 = 12 and the width of 4 gives
    // an extent of 4. A zero width collapses the bounds to the object's own position, (10, 3),
    // without the offset; the offset still applies once the size is valid again.
    const Step steps[] = {
        {"as made", [] {}, {1, 1}, {0.5f, 0.5f}},
        {"read again", [] {}, {1, 1}, {0.5f, 0.5f}},
        {"size set",
         [&] {
             box->size = {4, 2};
         },
         {1, 1},
         {2, 1}},
        {"offset set",
         [&] {
             box->offset = {1, 0};
         },
         {2, 1},
         {2, 1}},
        {"object moved",
         [&] {
             box->transform().SetLocalPosition({0, 3, 0});
         },
         {1, 3},
         {2, 1}},
        {"parent moved",
         [&] {
             parent->transform().SetPosition({10, 0, 0});
         },
         {11, 3},
         {2, 1}},
        {"parent scaled",
         [&] {
             parent->transform().SetLocalScale({2, 1, 1});
         },
         {12, 3},
         {4, 1}},
        {"degenerate",
         [&] {
             box->size = {0, 2};
         },
         {10, 3},
         {0, 0}},
        {"whole again",
         [&] {
             box->size = {1, 1};
         },
         {12, 3},
         {1, 0.5f}},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        Bounds b = box->bounds();
        EXPECT_NEAR(b.center.x, st.center.x, 1e-5f);
        EXPECT_NEAR(b.center.y, st.center.y, 1e-5f);
        EXPECT_NEAR(b.extents.x, st.extents.x, 1e-5f);
        EXPECT_NEAR(b.extents.y, st.extents.y, 1e-5f);
    }
}

TEST_F(QueriesTest, DegenerateShapesAreReportedAndLeftOut) {
    struct Case {
        const char* name;
        void (*make)(GameObject*);
    };
    const Case cases[] = {
        {"ZeroBox",
         [](GameObject* o) {
             o->AddComponent<BoxCollider2D>()->size = {0, 1};
         }},
        {"TwoPoints",
         [](GameObject* o) {
             o->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}};
         }},
        {"BowTie",
         [](GameObject* o) {
             // The sides (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5), so the outline cuts
             // through itself. The edge chain below has the same crossing.
             o->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
         }},
        {"Knot",
         [](GameObject* o) {
             o->AddComponent<EdgeCollider2D>()->points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
         }},
        {"NoRadius", [](GameObject* o) { o->AddComponent<CircleCollider2D>()->radius = 0; }},
        {"Flattened",
         [](GameObject* o) {
             o->transform().SetLocalScale({1, 0, 1});
             o->AddComponent<BoxCollider2D>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the shape is made so that a message written at any point up to
        // the last step is caught. GoogleTest allows one stderr capture at a time, so it must be
        // fetched before the next case begins.
        testing::internal::CaptureStderr();
        auto* o = Object(c.name, {20, 0});
        c.make(o);
        // The fields were set after the colliders were added, so each collider is refreshed; the
        // cast skips components of other kinds.
        for (auto& comp : o->components())
            if (auto* col = dynamic_cast<Collider2D*>(comp.get())) col->Refresh();
        // x = 20 is well beyond the fixture's floor, which ends at x = 5, so only the shape under
        // test could stop the faller.
        auto* body = Object("Faller", {20, 3});
        Body(body);
        body->AddComponent<BoxCollider2D>();
        Step(60);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.name), std::string::npos) << err;
        EXPECT_LT(body->transform().position().y, -1.0f);  // nothing there to land on
        // The ray ends at y = -1, so the faller must have dropped entirely below that for the
        // result to speak about the shape alone.
        EXPECT_FALSE(Physics2D::Raycast({20, 5}, {0, -1}, 6));
        // Both objects go before the next case, which uses the same spot.
        World::Get().DestroyImmediate(o);
        World::Get().DestroyImmediate(body);
    }
}

// Queries see bodies where the last step left them, pieces moved by code where they
// are now (moving, resting, moving again), every segment of a chain, and nothing of
// what was destroyed.
TEST_F(QueriesTest, QueriesFollowWhatMovesAndForgetWhatIsGone) {
    auto* box = Object("Box", {-1, 5});
    Body(box);
    box->AddComponent<BoxCollider2D>();
    for (int i = 0; i < 40; ++i) {
        Step();
        float y = box->transform().position().y;
        RaycastHit2D h = Physics2D::Raycast({-1, 9}, {0, -1}, 20);
        ASSERT_TRUE(h);
        ASSERT_EQ(h.collider->name(), "Box") << "step " << i;
        // The top face is half a unit above the centre, so the hit has to follow the box on every
        // step of its fall.
        EXPECT_NEAR(h.point.y, y + 0.5f, 1e-3f);
        EXPECT_EQ(Physics2D::OverlapPoint({-1, y}), box->GetComponent<Collider2D>());
    }
    auto* ring = Object("Ring", {6, 4});
    ring->AddComponent<CircleCollider2D>()->isTrigger = true;
    // Moves the ring, then checks that it is found at the new place and not 2 units to the left,
    // which is where it stood before each move of 2.
    auto place = [&](float x) {
        ring->transform().SetPosition({x, 4, 0});
        Step();
        EXPECT_EQ(Physics2D::OverlapCircle({x, 4}, 0.1f), ring->GetComponent<Collider2D>()) << x;
        EXPECT_EQ(Physics2D::OverlapCircle({x - 2, 4}, 0.1f), nullptr) << x;
    };
    // The repeated 10 leaves the ring at rest for a few steps before it moves again.
    for (float x : {6.0f, 8.0f, 10.0f, 10.0f, 10.0f, 10.0f, 12.0f, 14.0f}) place(x);
    auto* chain = Object("Chain", {20, 0})->AddComponent<EdgeCollider2D>();
    chain->points = {{0, 0}, {2, 0}, {4, 2}};
    chain->Refresh();
    Step();
    // x = 23 lies over the second segment, from (22, 0) to (24, 2), so this fails if only the
    // first one is searched.
    EXPECT_EQ(Physics2D::Raycast({23, 5}, {0, -1}, 10).collider, chain);
    World::Get().DestroyImmediate(box);
    Step();
    EXPECT_EQ(Physics2D::Raycast({-1, 9}, {0, -1}, 20).collider->name(), "Floor");
}

namespace {

// A ray from `origin` along `dir` first hits the collider named `hit`, `dist` away.
struct RayCase {
    const char* what;
    Vec2 origin, dir;
    const char* hit;
    float dist;
};

// Returns the hit so that callers can compare it further; it is empty on a miss, so they must test
// it first. EXPECT is used because GoogleTest's ASSERT macros need a function that returns void.
RaycastHit2D ExpectFirstHit(const RayCase& c, uint32_t mask = Layers::kAll) {
    RaycastHit2D h = Physics2D::Raycast(c.origin, c.dir, 10, mask);
    EXPECT_TRUE(h);
    if (!h) return h;
    EXPECT_EQ(h.collider->name(), c.hit);
    EXPECT_NEAR(h.distance, c.dist, 1e-4f);
    return h;
}

}  // namespace

// Moving bodies and the resting level are searched apart; the first hit is the nearest
// of both, and a start inside either wins over any hit.
TEST_F(QueriesTest, FirstHitIsTheNearestOfMovingAndRestingColliders) {
    auto* mover = Object("Mover", {1.5f, 1});
    Body(mover)->bodyType = RigidbodyType2D::Kinematic;
    mover->AddComponent<BoxCollider2D>();
    Step();
    // The mover fills x 1 to 2 and y 0.5 to 1.5. From (6, 1) leftwards the wall's right face at 4
    // is 2 away, and from (1.5, 4) downwards the mover's top is 4 - 1.5 = 2.5 away, ahead of the
    // floor.
    const RayCase cases[] = {
        {"moving body before the wall", {0, 1}, {1, 0}, "Mover", 1},
        {"wall before the moving body", {6, 1}, {-1, 0}, "Wall", 2},
        {"floor before the moving body", {1.5f, -3}, {0, 1}, "Floor", 2},
        {"moving body before the floor", {1.5f, 4}, {0, -1}, "Mover", 2.5f},
        {"start inside the moving body", {1.5f, 1}, {1, 0}, "Mover", 0},
        {"start inside the wall, mover behind", {3.5f, 1}, {-1, 0}, "Wall", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit2D h = ExpectFirstHit(c);
        if (!h) continue;
        auto all = Physics2D::RaycastAll(c.origin, c.dir, 10);
        ASSERT_FALSE(all.empty());
        // The full list has to begin with the same collider that the single query returns.
        EXPECT_EQ(all.front().collider, h.collider);
    }
    // The mover changes sides, so its old place must be empty: the ray to the right now reaches
    // the wall. To the left its near face at -1 comes before Zone, whose edge is at -2.5.
    mover->transform().SetPosition({-1.5f, 1, 0});
    Step();
    EXPECT_EQ(Physics2D::Raycast({0, 1}, {1, 0}, 10).collider->name(), "Wall");
    EXPECT_EQ(Physics2D::Raycast({0, 1}, {-1, 0}, 10).collider->name(), "Mover");
    EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, 1})->name(), "Mover");
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 1})->name(), "Wall");
}

// Moving colliders made in another order than they lie along the rays: the nearest is hit,
// and of two a ray starts in, the older; a moving collider on a layer the mask leaves out
// is passed through.
TEST_F(QueriesTest, RaysAmongMovingCollidersFindTheNearestAndTheOldest) {
    struct Made {
        const char* name;
        float x;
        const char* layer;
    };
    // Middle and Over share one place, and Middle is made first, so it counts as the older. Hidden
    // fills x -2.5 to -1.5, right in front of Near, where only its layer keeps it from being hit.
    for (const Made& m :
         {Made{"Far", -7, "ground"}, Made{"Near", -3, "ground"}, Made{"Middle", -5, "ground"},
          Made{"Over", -5, "ground"}, Made{"Hidden", -2, "Player"}}) {
        auto* o = Object(m.name, {m.x, 5});
        o->layer = Layers::NameToLayer(m.layer);
        Body(o)->bodyType = RigidbodyType2D::Kinematic;
        o->AddComponent<BoxCollider2D>();
    }
    Step();
    // The boxes reach 0.5 to each side: Near's right face at -2.5 is 1.5 from -1, and Middle's
    // left face at -5.5 is 0.5 from -6, a start that lies in the gap after Far.
    const RayCase cases[] = {
        {"leftwards from the open side", {-1, 5}, {-1, 0}, "Near", 1.5f},
        {"rightwards from the far side", {-9, 5}, {1, 0}, "Far", 1.5f},
        {"starting in two, the older", {-5, 5}, {1, 0}, "Middle", 0},
        {"between two", {-6, 5}, {1, 0}, "Middle", 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFirstHit(c, ground);
    }
}

// Short rays find the resting level by the columns they cross: across column edges, at
// negative x, a collider wider than any column run, a ray too long for columns, and a
// collider gone from them once destroyed.
TEST_F(QueriesTest, RaysFindRestingCollidersByTheColumnsTheyCross) {
    auto* far = Block("Far", {-41, 20}, {2, 2});
    auto* across = Block("Across", {8, 20}, {0.5f, 2});  // on a column edge
    Block("Runway", {0, 40}, {600, 1});
    Block("Distant", {3000, 20}, {1, 1});
    Step();
    struct Case {
        const char* what;
        Vec2 origin, dir;
        float distance;
        const char* hit;
        float dist;
    };
    // Across fills x 7.75 to 8.25, so it is 0.75 away from both 7 and 9. The ray of 5000 from x =
    // 0 also spans Distant but must report Across, the nearer one. The last row stops 0.5 before
    // Far's face at -42.
    const Case cases[] = {
        {"negative x", {-44, 20}, {1, 0}, 5, "Far", 2},
        {"from the left of a column edge", {7, 20}, {1, 0}, 2, "Across", 0.75f},
        {"from the right of a column edge", {9, 20}, {-1, 0}, 2, "Across", 0.75f},
        {"down onto the wide runway", {-250, 42}, {0, -1}, 5, "Runway", 1.5f},
        {"onto the wide runway far along", {290, 38}, {0, 1}, 5, "Runway", 1.5f},
        {"longer than the columns", {0, 20}, {1, 0}, 5000, "Across", 7.75f},
        {"long ray to a distant block", {2000, 20}, {1, 0}, 5000, "Distant", 999.5f},
        {"short of the block", {-44, 20}, {1, 0}, 1.5f, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit2D h = Physics2D::Raycast(c.origin, c.dir, c.distance);
        if (!c.hit) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h);
        EXPECT_EQ(h.collider->name(), c.hit);
        // Near x = 3000 neighbouring floats are about 0.00024 apart, so the 1e-4 used in other
        // tests would be too tight here.
        EXPECT_NEAR(h.distance, c.dist, 1e-3f);
    }
    World::Get().DestroyImmediate(far->gameObject());
    World::Get().DestroyImmediate(across->gameObject());
    Step();
    EXPECT_FALSE(Physics2D::Raycast({-44, 20}, {1, 0}, 5));
    EXPECT_FALSE(Physics2D::Raycast({7, 20}, {1, 0}, 2));
    // Destroying the two blocks must not take the runway out of the search with them.
    EXPECT_EQ(Physics2D::Raycast({-250, 42}, {0, -1}, 5).collider->name(), "Runway");
}
