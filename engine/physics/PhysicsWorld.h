#pragma once
// The physics world behind the components, shared by the files of the physics layer
// that hold its parts (bodies, fixtures, level outline, contacts, queries). Box2D types
// appear here; nothing outside engine/physics includes this header.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Outline.h"
#include "engine/physics/Physics2D.h"

namespace Engine::PhysicsImpl {

using PhysicsGeometry::Affine2;
using PhysicsOutline::Segment;

// Steps a level piece must stay still before it joins the level outline again.
constexpr int64_t kRestSteps = 2;
constexpr uint64_t kClassBit = 1ull << 63;
constexpr float kGridCell = 4.0f;
constexpr float kFriction = 0.4f;

// Level outlines come twice: bent seams for polygons, straight seams for circles (see
// PhysicsOutline::Seam); each set only meets its own kind of shape.
enum class Kind : uintptr_t { Solid = 0, Outline = 1, Proxy = 2, RoundOutline = 3 };

inline uintptr_t Pack(int slot, Kind k) {
    return (static_cast<uintptr_t>(slot + 1) << 2) | static_cast<uintptr_t>(k);
}
inline uintptr_t UserOf(const b2Fixture* f) {
    return const_cast<b2Fixture*>(f)->GetUserData().pointer;
}
inline int SlotOf(const b2Fixture* f) { return static_cast<int>(UserOf(f) >> 2) - 1; }
inline Kind KindOf(const b2Fixture* f) { return static_cast<Kind>(UserOf(f) & 3); }
inline bool IsOutline(Kind k) { return k == Kind::Outline || k == Kind::RoundOutline; }
// Whether an outline edge of kind `k` is the one meant for `shape`.
inline bool OutlineFor(Kind k, const b2Fixture* shape) {
    return (k == Kind::RoundOutline) == (shape->GetType() == b2Shape::e_circle);
}

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }

struct Ref2 {
    int slot = -1;
    uint64_t id = 0;
};

struct ColliderRec {
    Collider2D* comp = nullptr;
    uint64_t id = 0;
    bool alive = false;
    bool queued = false;
    bool moved = false;
    bool reshape = false;  // fields changed by code (Refresh)
    bool restCandidate = false;
    int bodySlot = -1;
    b2Body* ownBody = nullptr;
    b2Body* fixtureBody = nullptr;
    std::vector<b2Fixture*> fixtures;
    ColliderShape shape;  // as built, in the frame of fixtureBody
    // On a body: the local shape and its frame in the body's that `shape` came from.
    ColliderShape builtLocal;
    Affine2 builtFrame;
    bool built = false;
    bool builtTrigger = false;
    int layer = 0;
    int64_t lastMoved = -1000000;
    std::string reported;
    // Level outline membership.
    bool merged = false;
    bool outlineDirty = false;
    int classId = 0;
    std::vector<Vec2> worldPoly;
    Vec2 lo, hi;
    std::vector<Segment> outline;
    std::vector<b2Fixture*> outlineFixtures, proxyFixtures;
};

struct BodyRec {
    Rigidbody2D* comp = nullptr;
    uint64_t id = 0;
    bool alive = false;
    bool queued = false;
    b2Body* body = nullptr;
    bool massDirty = true;
    float appliedMass = -1;
    b2Vec2 preStepPosition{0, 0};
    float preStepAngle = 0;
    // From one step's start to the next, moves by code included: how far query proxies
    // reach ahead of the body.
    b2Vec2 stepMotion{0, 0};
    bool stepped = false;
    std::vector<Ref2> members;  // colliders that joined this body (some may have left)
};

struct PairKey {
    uint64_t recv = 0, other = 0;
    auto operator<=>(const PairKey&) const = default;
};

struct PairState {
    PairKey key;
    Ref2 recv, rep;
    bool trigger = false;
    bool entered = false;
};

struct PairNow {
    PairKey key;
    Ref2 recv, rep;
    bool trigger = false;
    std::vector<ContactPoint2D> contacts;
};

inline uint32_t DefaultMask(int layer) {
    int player = Layers::NameToLayer("Player");
    uint32_t m = Layers::kAll;
    if (layer == player && player >= 0) m &= ~(1u << player);
    return m;
}

class PhysicsWorld;

class Filter : public b2ContactFilter {
public:
    explicit Filter(PhysicsWorld& s) : sys_(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    PhysicsWorld& sys_;
};

class PhysicsWorld : public System {
public:
    PhysicsWorld() : filter_(*this) {
        NewWorld(b2Vec2(0, -9.81f));
        ResetMatrix();
    }

    // A fresh Box2D world once nothing is left in it, so that every run starts from the
    // same state and repeats exactly.
    void NewWorld(b2Vec2 gravity);
    void ReleaseOne();

    // ---- registration ------------------------------------------------------

    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void Refresh(Collider2D& c);

    // ---- transform changes -------------------------------------------------

    static void OnMoved(Transform& t, bool scaled);
    // Queues the bodies and colliders at and below `obj`. Below a body that moved with them
    // and kept its scale (`rigid`), colliders built on it keep their frame in the body and
    // stay as they are; `bodySlot` is the nearest body passed on the way down.
    void MarkMoved(GameObject& obj, bool rigid, int bodySlot = -1);

    // ---- sync --------------------------------------------------------------

    bool HasWork() const;
    void Sync();
    void BeforePhysics() override;
    void PhysicsStep(float dt) override;
    void AfterPhysics() override { DispatchContacts(); }

    // ---- queries -----------------------------------------------------------

    bool Eligible(const b2Fixture* f, uint32_t mask, const ColliderRec** out) const;

    // The start of a ray lies inside the fixture, or on its surface heading inwards.
    static bool StartsInside(const b2Fixture* f, b2Vec2 p, b2Vec2 d);
    RaycastHit2D RaycastFirst(Vec2 origin, Vec2 dir, float distance, uint32_t mask);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 dir, float distance, uint32_t mask);
    std::vector<Collider2D*> Overlap(const b2Shape& shape, float queryRadius, uint32_t mask,
                                     bool all);
    std::vector<Collider2D*> OverlapPoint(Vec2 p, uint32_t mask);

private:
    void AddQueryProxies(b2Fixture* f);
    void RemoveQueryProxies(b2Fixture* f);
    // Syncs the world and moves the query proxies of every body that may have moved.
    void PrepareQueries();
    template <class Q>
    void QueryTree(Q& q, const b2AABB& box);
    // Syncs and normalises a ray; false when it can hit nothing.
    bool RayInput(Vec2 origin, Vec2 dir, float& distance, Vec2& d);
    template <class F>
    void StartsIn(b2Vec2 p, b2Vec2 d, uint32_t mask, F&& f);
    template <class F>
    void HitsAlong(b2Vec2 p1, b2Vec2 p2, uint32_t mask, bool all, F&& f);
    // b2DynamicTree::RayCast over the level's proxies, found through their columns.
    template <class T>
    void RayCastLevel(T& callback, const b2RayCastInput& input);
    // The same over the moving bodies' proxies, leaf by leaf.
    template <class T>
    void RayCastMoving(T& callback, const b2RayCastInput& input);
    void AddToColumns(int id);
    void RemoveFromColumns(int id);

public:
    // ---- settings ----------------------------------------------------------

    void ResetMatrix();
    void SetIgnore(int a, int b, bool ignore);
    bool Collides(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (matrix_[a] >> b) & 1u;
    }
    uint32_t Mask(int layer) const { return layer >= 0 && layer < 32 ? matrix_[layer] : 0; }
    Vec2 Gravity() const { return V(world_->GetGravity()); }
    void SetGravity(Vec2 g) { world_->SetGravity(B(g)); }

    const ColliderRec* Rec(int slot) const {
        if (slot < 0 || static_cast<size_t>(slot) >= colliders_.size()) return nullptr;
        const ColliderRec& r = colliders_[static_cast<size_t>(slot)];
        return r.alive ? &r : nullptr;
    }

    bool WorldShapeOf(const Collider2D& c, ColliderShape& out) const;

private:
    friend class Filter;
    template <class T>
    static int Alloc(std::vector<T>& v, std::vector<int>& freeList) {
        if (!freeList.empty()) {
            int s = freeList.back();
            freeList.pop_back();
            return s;
        }
        v.emplace_back();
        return static_cast<int>(v.size() - 1);
    }

    static b2BodyType TypeOf(RigidbodyType2D t) {
        switch (t) {
            case RigidbodyType2D::Kinematic:
                return b2_kinematicBody;
            case RigidbodyType2D::Static:
                return b2_staticBody;
            default:
                return b2_dynamicBody;
        }
    }

    void Queue(ColliderRec& r);
    template <class F>
    void ForColliders(GameObject& obj, F&& f) {
        for (auto& cp : obj.components())
            if (auto* c = dynamic_cast<Collider2D*>(cp.get()))
                if (c->runtime().slot >= 0) f(colliders_[static_cast<size_t>(c->runtime().slot)]);
        for (auto* ch : obj.children()) ForColliders(*ch, f);
    }

    void Report(ColliderRec& r, const std::string& problem);
    void DestroyFixtures(ColliderRec& r);
    void DestroyOwnBody(ColliderRec& r);

    // Destroying a fixture walks its body's fixture list; the counters record each step.
    void DestroyFixture(b2Body* body, b2Fixture* f);
    void DestroyBody(b2Body* body);
    b2Fixture* CreateFixture(b2Body* body, const b2FixtureDef& def);
    b2Fixture* CreateLevelFixture(const b2FixtureDef& def);

    // Outline and proxy fixtures of the shared level body leave it in batches (see
    // PurgeLevelBody): one at a time, each would walk the whole level's fixture list.
    // Until then a dropped fixture belongs to no collider and takes part in nothing.
    void DropLevelFixture(b2Fixture* f);

    // Runs before every step and query. A few dropped fixtures are destroyed one by one;
    // more, and the level body is rebuilt from its live fixtures in one pass.
    void PurgeLevelBody();
    b2FixtureDef FixtureDef(int slot, Kind kind, bool sensor) const;

    // Convex pieces Box2D accepts without changing them.
    static bool PieceOk(const std::vector<Vec2>& piece);
    void AddShapeFixtures(std::vector<b2Fixture*>& out, b2Body* body, const ColliderShape& s,
                          const b2FixtureDef& base);
    static bool SameShape(const ColliderShape& a, const ColliderShape& b);
    // A resting-to-be piece of its own whose shape and scale are as built: its body takes
    // the object's pose and its fixtures stay. False where a full update is needed.
    bool FollowPose(ColliderRec& r, const ColliderShape& local);
    void BuildFixtures(ColliderRec& r, int slot, b2Body* body, const ColliderShape& s);
    void UpdateCollider(int slot);

    // ---- level outline -----------------------------------------------------

    int ClassOf(const GameObject& obj);
    static int64_t CellOf(float v) { return static_cast<int64_t>(std::floor(v / kGridCell)); }
    static int64_t CellKey(int64_t x, int64_t y) { return (x << 32) ^ (y & 0xFFFFFFFFll); }

    template <class F>
    void ForCells(Vec2 lo, Vec2 hi, F&& f) {
        int64_t x0 = CellOf(lo.x - PhysicsOutline::kJoin),
                x1 = CellOf(hi.x + PhysicsOutline::kJoin);
        int64_t y0 = CellOf(lo.y - PhysicsOutline::kJoin),
                y1 = CellOf(hi.y + PhysicsOutline::kJoin);
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y) f(CellKey(x, y));
    }

    std::vector<int> Neighbours(const ColliderRec& r);
    void MarkOutline(int slot);
    void Merge(int slot, const ColliderShape& world);
    void Unmerge(ColliderRec& r);
    void RebuildOutlines();

    // ---- bodies ------------------------------------------------------------

    void ApplySettings(BodyRec& b);
    void RefreshMass(BodyRec& b);
    void ZeroFrozenVelocity(BodyRec& b);

    // ---- contacts ----------------------------------------------------------

    PairNow& NowEntry(const PairKey& key, int recv, int rep, bool trigger);
    PairKey KeyFor(int recv, int other) const;
    void Gather();
    Collider2D* Live(Ref2 r) const;
    Rigidbody2D* BodyOf(Ref2 r) const;
    enum class Msg { Enter, Stay, Exit };
    template <class F>
    static void SendTo(GameObject* obj, F&& f) {
        auto token = obj->lifeToken();
        for (size_t i = 0; i < obj->components().size(); ++i) {
            if (!token->alive) return;
            Component* c = obj->components()[i].get();
            if (!c->lifeToken()->alive || !c->enabled() || !obj->activeInHierarchy()) continue;
            f(*c);
        }
    }

    void Deliver(Ref2 recv, Ref2 rep, bool trigger, Msg msg,
                 const std::vector<ContactPoint2D>* contacts);
    PairState* FindPrev(const PairKey& key);
    void DispatchContacts();

    // Another touching piece of the same merged kind, for a receiver losing its current one.
    int OtherPieceOfClass(const ColliderRec& recv, int classId, int removed);
    void EndPairsOf(int slot);
    void FlagAllContacts();

public:
    bool suppressHook_ = false;
    int live_ = 0;

private:
    Filter filter_;
    std::unique_ptr<b2World> world_;
    b2Body* levelBody_ = nullptr;
    size_t deadLevelFixtures_ = 0;  // dropped fixtures still on levelBody_
    // Queries walk trees of their own holding only the fixtures they can see (solid
    // shapes and the level's stand-ins, no outline edges), a fraction of all fixtures:
    // one for the level body, which never moves, and one for the bodies that do, so that
    // the long moving bands and the character leave the level's tree tight.
    struct QueryLeaf {
        b2Fixture* fixture = nullptr;
        int child = 0;
    };
    struct QueryIndex {
        std::unique_ptr<b2DynamicTree> tree;
        std::vector<QueryLeaf> leaves;  // by proxy id of tree
    };
    enum { kStillQueries = 0, kMovingQueries = 1 };
    QueryIndex queries_[2];
    // The level's query proxies again, by columns kColumnWidth wide along x: a short ray
    // looks at the one or two columns it crosses instead of walking the level's tree.
    static constexpr float kColumnWidth = 4;
    static constexpr int64_t kWideColumns = 64;  // wider proxies are looked at by every ray
    // Columns past this many are not kept; the proxies reaching them go with the wide ones.
    static constexpr int64_t kMaxColumns = int64_t{1} << 17;
    // A proxy with its box (the level's proxies never move), read in place by the rays.
    struct ColumnEntry {
        int id = 0;
        b2AABB box;
    };
    struct Columns {
        // cells[k - first]: the proxies reaching into column k.
        std::vector<std::vector<ColumnEntry>> cells;
        int64_t first = 0;
        std::vector<ColumnEntry> wide;
        std::vector<uint64_t> seen;  // by proxy id: the walk that last looked at it
        uint64_t walk = 0;
        std::vector<ColumnEntry>* Cell(int64_t k) {
            k -= first;
            return k >= 0 && k < static_cast<int64_t>(cells.size()) ? &cells[static_cast<size_t>(k)]
                                                                    : nullptr;
        }
        // Makes columns from..to exist; false when that would make too many.
        bool Reach(int64_t from, int64_t to);
    };
    Columns columns_;
    struct QueryProxies {
        int index = kStillQueries;
        std::vector<int> ids;
    };
    std::unordered_map<b2Fixture*, QueryProxies> queryProxies_;
    bool queryPosesStale_ = false;  // bodies moved since their query proxies were placed
    uint32_t matrix_[32] = {};
    std::vector<ColliderRec> colliders_;
    std::vector<BodyRec> bodies_;
    std::vector<int> freeColliders_, freeBodies_;
    std::vector<Ref2> dirtyColliders_, dirtyBodies_, restCandidates_, outlineDirty_;
    std::unordered_map<int64_t, std::vector<int>> grid_;
    std::map<std::pair<std::string, int>, int> classes_;
    std::vector<PairState> prev_;
    std::vector<PairNow> now_;
    // Buffers of DispatchContacts and Deliver, kept from one step to the next.
    struct Scratch {
        std::vector<PairState> next, exits;
        std::vector<size_t> enters, stays;
        PairNow pair;
    };
    Scratch scratch_;
    std::vector<ContactPoint2D> contactBuffer_;
    size_t nowCount_ = 0;
    std::vector<size_t> order_;
    uint64_t nextId_ = 1;
    int64_t stepCount_ = 0;
    int64_t restCheckedAt_ = -1;
};

// The one physics world, registered with the frame loop on first use.
PhysicsWorld& Sys();

}  // namespace Engine::PhysicsImpl
