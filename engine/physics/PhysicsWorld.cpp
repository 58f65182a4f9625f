// The physics world: Box2D bodies and fixtures behind the components, transform sync,
// smooth level outlines, contact messages and queries.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Outline.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternal.h"

namespace Engine {

namespace {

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

uintptr_t Pack(int slot, Kind k) {
    return (static_cast<uintptr_t>(slot + 1) << 2) | static_cast<uintptr_t>(k);
}
uintptr_t UserOf(const b2Fixture* f) { return const_cast<b2Fixture*>(f)->GetUserData().pointer; }
int SlotOf(const b2Fixture* f) { return static_cast<int>(UserOf(f) >> 2) - 1; }
Kind KindOf(const b2Fixture* f) { return static_cast<Kind>(UserOf(f) & 3); }
bool IsOutline(Kind k) { return k == Kind::Outline || k == Kind::RoundOutline; }
// Whether an outline edge of kind `k` is the one meant for `shape`.
bool OutlineFor(Kind k, const b2Fixture* shape) {
    return (k == Kind::RoundOutline) == (shape->GetType() == b2Shape::e_circle);
}

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(b2Vec2 v) { return {v.x, v.y}; }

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
    bool restCandidate = false;
    int bodySlot = -1;
    b2Body* ownBody = nullptr;
    b2Body* fixtureBody = nullptr;
    std::vector<b2Fixture*> fixtures;
    ColliderShape shape;  // as built, in the frame of fixtureBody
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

uint32_t DefaultMask(int layer) {
    int player = Layers::NameToLayer("Player");
    uint32_t m = Layers::kAll;
    if (layer == player && player >= 0) m &= ~(1u << player);
    return m;
}

class PhysicsSystem;
PhysicsSystem& Sys();

class Filter : public b2ContactFilter {
public:
    explicit Filter(PhysicsSystem& s) : sys_(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    PhysicsSystem& sys_;
};

class PhysicsSystem : public System {
public:
    PhysicsSystem() : filter_(*this) {
        NewWorld(b2Vec2(0, -9.81f));
        ResetMatrix();
    }

    // A fresh Box2D world once nothing is left in it, so that every run starts from the
    // same state and repeats exactly.
    void NewWorld(b2Vec2 gravity) {
        if (world_) PhysicsInternal::counters.bodySteps += world_->GetBodyCount();
        world_ = std::make_unique<b2World>(gravity);
        world_->SetAllowSleeping(false);
        world_->SetContactFilter(&filter_);
        b2BodyDef def;
        def.type = b2_staticBody;
        levelBody_ = world_->CreateBody(&def);
        deadLevelFixtures_ = 0;
        colliders_.clear();
        bodies_.clear();
        freeColliders_.clear();
        freeBodies_.clear();
        dirtyColliders_.clear();
        dirtyBodies_.clear();
        restCandidates_.clear();
        outlineDirty_.clear();
        grid_.clear();
        prev_.clear();
        nowCount_ = 0;
        stepCount_ = 0;
        restCheckedAt_ = -1;
    }

    void ReleaseOne() {
        if (--live_ == 0) NewWorld(world_->GetGravity());
    }

    // ---- registration ------------------------------------------------------

    void AddBody(Rigidbody2D& rb) {
        auto& rt = rb.runtime();
        if (rt.slot >= 0) return;
        int slot = Alloc(bodies_, freeBodies_);
        BodyRec& b = bodies_[static_cast<size_t>(slot)];
        b = BodyRec{};
        b.comp = &rb;
        b.id = nextId_++;
        b.alive = true;
        Vec2 pos;
        float angle;
        PhysicsGeometry::WorldPose(*rb.gameObject(), pos, angle);
        b2BodyDef def;
        def.type = TypeOf(rb.bodyType);
        def.position = B(pos);
        def.angle = angle;
        def.linearVelocity = B(rt.pendingVelocity);
        def.angularVelocity = rt.pendingAngularVelocity * kDeg2Rad;
        def.gravityScale = rb.gravityScale;
        def.linearDamping = std::max(0.0f, rb.drag);
        def.angularDamping = std::max(0.0f, rb.angularDrag);
        def.fixedRotation = HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
        def.bullet = rb.collisionDetection == CollisionDetectionMode2D::Continuous;
        def.userData.pointer = static_cast<uintptr_t>(slot);
        b.body = world_->CreateBody(&def);
        rt.slot = slot;
        rb.gameObject()->AdjustSubtreeMarks(1);
        rt.body = b.body;
        rt.prevPosition = rt.curPosition = pos;
        rt.prevAngle = rt.curAngle = angle;
        ++live_;
        // Colliders at and below now belong to this body (or keep a nearer one).
        ForColliders(*rb.gameObject(), [&](ColliderRec& c) { Queue(c); });
    }

    void RemoveBody(Rigidbody2D& rb) {
        auto& rt = rb.runtime();
        if (rt.slot < 0) return;
        BodyRec& b = bodies_[static_cast<size_t>(rt.slot)];
        if (b.body) {
            rt.pendingVelocity = V(b.body->GetLinearVelocity());
            rt.pendingAngularVelocity = b.body->GetAngularVelocity() * kRad2Deg;
        }
        std::vector<int> members;
        for (Ref2 m : b.members) {
            const ColliderRec* c = Rec(m.slot);
            if (c && c->id == m.id && c->bodySlot == rt.slot) members.push_back(m.slot);
        }
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        for (int s : members) {
            ColliderRec& c = colliders_[static_cast<size_t>(s)];
            DestroyFixtures(c);
            c.bodySlot = -1;
            Queue(c);
        }
        if (b.body) DestroyBody(b.body);
        b = BodyRec{};
        freeBodies_.push_back(rt.slot);
        rt.slot = -1;
        rb.gameObject()->AdjustSubtreeMarks(-1);
        rt.body = nullptr;
        ReleaseOne();
    }

    void AddCollider(Collider2D& c) {
        auto& rt = c.runtime();
        if (rt.slot >= 0) return;
        int slot = Alloc(colliders_, freeColliders_);
        ColliderRec& r = colliders_[static_cast<size_t>(slot)];
        r = ColliderRec{};
        r.comp = &c;
        r.id = nextId_++;
        r.alive = true;
        r.layer = c.gameObject()->layer;
        rt.slot = slot;
        c.gameObject()->AdjustSubtreeMarks(1);
        ++live_;
        Queue(r);
    }

    void RemoveCollider(Collider2D& c) {
        auto& rt = c.runtime();
        if (rt.slot < 0) return;
        int slot = rt.slot;
        EndPairsOf(slot);
        ColliderRec& r = colliders_[static_cast<size_t>(slot)];
        if (r.merged) Unmerge(r);
        DestroyFixtures(r);
        DestroyOwnBody(r);
        if (r.bodySlot >= 0) bodies_[static_cast<size_t>(r.bodySlot)].massDirty = true;
        r = ColliderRec{};
        freeColliders_.push_back(slot);
        rt.slot = -1;
        c.gameObject()->AdjustSubtreeMarks(-1);
        ReleaseOne();
    }

    void Refresh(Collider2D& c) {
        if (c.runtime().slot >= 0) Queue(colliders_[static_cast<size_t>(c.runtime().slot)]);
    }

    // ---- transform changes -------------------------------------------------

    static void OnMoved(Transform& t) {
        PhysicsSystem& s = Sys();
        if (s.suppressHook_ || s.live_ == 0) return;
        s.MarkMoved(*t.gameObject());
    }

    void MarkMoved(GameObject& obj) {
        if (obj.subtreeMarks() == 0) return;  // no body or collider below
        for (auto& cp : obj.components()) {
            Component* comp = cp.get();
            if (auto* c = dynamic_cast<Collider2D*>(comp)) {
                if (c->runtime().slot >= 0) {
                    ColliderRec& r = colliders_[static_cast<size_t>(c->runtime().slot)];
                    r.moved = true;
                    Queue(r);
                }
            } else if (auto* rb = dynamic_cast<Rigidbody2D*>(comp)) {
                if (rb->runtime().slot >= 0) {
                    BodyRec& b = bodies_[static_cast<size_t>(rb->runtime().slot)];
                    if (!b.queued) {
                        b.queued = true;
                        dirtyBodies_.push_back({rb->runtime().slot, b.id});
                    }
                }
            }
        }
        for (auto* ch : obj.children()) MarkMoved(*ch);
    }

    // ---- sync --------------------------------------------------------------

    bool HasWork() const {
        return deadLevelFixtures_ > 0 || !dirtyColliders_.empty() || !dirtyBodies_.empty() ||
               !outlineDirty_.empty() || (!restCandidates_.empty() && restCheckedAt_ != stepCount_);
    }

    void Sync() {
        if (!HasWork()) return;
        for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
            Ref2 r = dirtyBodies_[i];
            BodyRec& b = bodies_[static_cast<size_t>(r.slot)];
            if (!b.alive || b.id != r.id) continue;
            b.queued = false;
            Vec2 pos;
            float angle;
            PhysicsGeometry::WorldPose(*b.comp->gameObject(), pos, angle);
            const b2Transform& xf = b.body->GetTransform();
            if (xf.p.x != pos.x || xf.p.y != pos.y || b.body->GetAngle() != angle) {
                b.body->SetTransform(B(pos), angle);
                b.body->SetAwake(true);
            }
        }
        dirtyBodies_.clear();
        if (restCheckedAt_ != stepCount_) {
            restCheckedAt_ = stepCount_;
            size_t keep = 0;
            for (size_t i = 0; i < restCandidates_.size(); ++i) {
                Ref2 r = restCandidates_[i];
                ColliderRec& c = colliders_[static_cast<size_t>(r.slot)];
                if (!c.alive || c.id != r.id || c.merged || c.bodySlot >= 0) {
                    if (c.alive && c.id == r.id) c.restCandidate = false;
                    continue;
                }
                if (stepCount_ - c.lastMoved >= kRestSteps) {
                    c.restCandidate = false;
                    Queue(c);
                    continue;
                }
                restCandidates_[keep++] = r;
            }
            restCandidates_.resize(keep);
        }
        for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
            Ref2 r = dirtyColliders_[i];
            ColliderRec& c = colliders_[static_cast<size_t>(r.slot)];
            if (!c.alive || c.id != r.id) continue;
            c.queued = false;
            UpdateCollider(r.slot);
        }
        dirtyColliders_.clear();
        RebuildOutlines();
        PurgeLevelBody();
    }

    void BeforePhysics() override {
        Sync();
        for (size_t i = 0; i < bodies_.size(); ++i) {
            BodyRec& b = bodies_[i];
            if (!b.alive) continue;
            ApplySettings(b);
            // Field and layer changes of colliders that move with bodies.
            for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
                ColliderRec& c = colliders_[static_cast<size_t>(SlotOf(f))];
                int layer = c.comp->gameObject()->layer;
                if (layer != c.layer) {
                    c.layer = layer;
                    f->Refilter();
                }
                if (c.comp->isTrigger != c.builtTrigger) Queue(c);
            }
        }
        Sync();
        for (auto& b : bodies_)
            if (b.alive && b.massDirty) RefreshMass(b);
    }

    void PhysicsStep(float dt) override {
        Sync();
        for (auto& b : bodies_) {
            if (!b.alive) continue;
            b.preStepPosition = b.body->GetPosition();
            b.preStepAngle = b.body->GetAngle();
            ZeroFrozenVelocity(b);
        }
        world_->Step(dt, 8, 3);
        ++stepCount_;
        suppressHook_ = true;
        for (auto& b : bodies_) {
            if (!b.alive) continue;
            b2Body* body = b.body;
            auto cons = b.comp->constraints;
            bool fx = HasConstraint(cons, RigidbodyConstraints2D::FreezePositionX);
            bool fy = HasConstraint(cons, RigidbodyConstraints2D::FreezePositionY);
            if ((fx || fy) && body->GetType() == b2_dynamicBody) {
                b2Vec2 p = body->GetPosition();
                if (fx) p.x = b.preStepPosition.x;
                if (fy) p.y = b.preStepPosition.y;
                if (p.x != body->GetPosition().x || p.y != body->GetPosition().y)
                    body->SetTransform(p, body->GetAngle());
                ZeroFrozenVelocity(b);
            }
            auto& rt = b.comp->runtime();
            rt.prevPosition = rt.curPosition;
            rt.prevAngle = rt.curAngle;
            rt.curPosition = V(body->GetPosition());
            rt.curAngle = body->GetAngle();
            rt.lastVelocity = V(body->GetLinearVelocity());
            if (body->GetType() == b2_staticBody) continue;
            b2Vec2 p = body->GetPosition();
            bool moved = p.x != b.preStepPosition.x || p.y != b.preStepPosition.y;
            bool turned = body->GetAngle() != b.preStepAngle;
            if (!moved && !turned) continue;
            Transform& t = b.comp->transform();
            if (moved) t.SetPosition({p.x, p.y, t.position().z});
            if (turned) {
                Vec3 e = t.eulerAngles();
                t.SetEulerAngles({e.x, e.y, body->GetAngle() * kRad2Deg});
            }
        }
        suppressHook_ = false;
    }

    void AfterPhysics() override { DispatchContacts(); }

    // ---- queries -----------------------------------------------------------

    bool Eligible(const b2Fixture* f, uint32_t mask, const ColliderRec** out) const {
        if (IsOutline(KindOf(f))) return false;
        int slot = SlotOf(f);
        if (slot < 0 || static_cast<size_t>(slot) >= colliders_.size()) return false;
        const ColliderRec& r = colliders_[static_cast<size_t>(slot)];
        if (!r.alive) return false;
        int layer = r.comp->gameObject()->layer;
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
        if (r.comp->isTrigger && !Physics2D::queriesHitTriggers) return false;
        *out = &r;
        return true;
    }

    // The start of a ray lies inside the fixture, or on its surface heading inwards.
    static bool StartsInside(const b2Fixture* f, b2Vec2 p, b2Vec2 d) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        b2Vec2 lp = b2MulT(xf, p);
        b2Vec2 ld = b2MulT(xf.q, d);
        const float tol = 1e-6f;
        if (f->GetType() == b2Shape::e_polygon) {
            auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
            for (int i = 0; i < poly->m_count; ++i) {
                float s = b2Dot(poly->m_normals[i], lp - poly->m_vertices[i]);
                if (s > tol) return false;
                if (s > -tol && b2Dot(poly->m_normals[i], ld) >= 0) return false;
            }
            return true;
        }
        if (f->GetType() == b2Shape::e_circle) {
            auto* c = static_cast<const b2CircleShape*>(f->GetShape());
            b2Vec2 dd = lp - c->m_p;
            float dist = dd.Length();
            if (dist > c->m_radius + tol) return false;
            if (dist > c->m_radius - tol && b2Dot(dd, ld) >= 0) return false;
            return true;
        }
        return false;
    }

    std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 dir, float distance, uint32_t mask,
                                      bool all) {
        std::vector<RaycastHit2D> hits;
        float len = dir.Length();
        if (!(len > 0) || !std::isfinite(len) || !(distance > 0) || !std::isfinite(origin.x) ||
            !std::isfinite(origin.y))
            return hits;
        Sync();
        distance = std::min(distance, Physics2D::kMaxRayLength);
        Vec2 d = dir / len;
        b2Vec2 p1 = B(origin), p2 = B(origin + d * distance);
        struct Found {
            uint64_t id;
            RaycastHit2D hit;
        };
        std::vector<Found> found;
        auto add = [&](const ColliderRec& r, RaycastHit2D h) {
            for (auto& f : found)
                if (f.id == r.id) {
                    if (h.distance < f.hit.distance) f.hit = h;
                    return;
                }
            found.push_back({r.id, h});
        };
        // Colliders the ray starts in.
        struct PointQuery : b2QueryCallback {
            PhysicsSystem* sys;
            b2Vec2 p, d;
            uint32_t mask;
            std::vector<const ColliderRec*> inside;
            bool ReportFixture(b2Fixture* f) override {
                const ColliderRec* r;
                if (sys->Eligible(f, mask, &r) && StartsInside(f, p, d)) inside.push_back(r);
                return true;
            }
        } pq;
        pq.sys = this;
        pq.p = p1;
        pq.d = B(d);
        pq.mask = mask;
        b2AABB box;
        box.lowerBound = p1 - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = p1 + b2Vec2(1e-4f, 1e-4f);
        world_->QueryAABB(&pq, box);
        for (const ColliderRec* r : pq.inside) {
            RaycastHit2D h;
            h.point = origin;
            h.normal = -d;
            h.distance = 0;
            h.fraction = 0;
            h.collider = r->comp;
            add(*r, h);
        }
        if (!all && !found.empty()) {
            auto best =
                std::min_element(found.begin(), found.end(),
                                 [](const Found& a, const Found& b) { return a.id < b.id; });
            hits.push_back(best->hit);
            return hits;
        }
        struct RayQuery : b2RayCastCallback {
            PhysicsSystem* sys;
            uint32_t mask;
            bool all;
            std::vector<std::pair<const ColliderRec*, RaycastHit2D>> hits;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                const ColliderRec* r;
                if (!sys->Eligible(f, mask, &r)) return -1;
                RaycastHit2D h;
                h.point = V(point);
                h.normal = V(normal);
                h.fraction = fraction;
                h.collider = r->comp;
                hits.push_back({r, h});
                return all ? 1.0f : fraction;
            }
        } rq;
        rq.sys = this;
        rq.mask = mask;
        rq.all = all;
        world_->RayCast(&rq, p1, p2);
        for (auto& [r, h] : rq.hits) {
            h.distance = h.fraction * distance;
            add(*r, h);
        }
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
            return a.id < b.id;
        });
        for (auto& f : found) {
            hits.push_back(f.hit);
            if (!all) break;
        }
        return hits;
    }

    std::vector<Collider2D*> Overlap(const b2Shape& shape, float queryRadius, uint32_t mask,
                                     bool all) {
        std::vector<Collider2D*> out;
        Sync();
        b2Transform identity;
        identity.SetIdentity();
        b2AABB box;
        shape.ComputeAABB(&box, identity, 0);
        struct Query : b2QueryCallback {
            PhysicsSystem* sys;
            const b2Shape* shape;
            float radius;
            uint32_t mask;
            std::vector<const ColliderRec*> found;
            bool ReportFixture(b2Fixture* f) override {
                const ColliderRec* r;
                if (!sys->Eligible(f, mask, &r)) return true;
                for (auto* g : found)
                    if (g == r) return true;
                b2Transform id;
                id.SetIdentity();
                float other = f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0;
                for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    b2DistanceInput in;
                    in.proxyA.Set(shape, 0);
                    in.proxyB.Set(f->GetShape(), i);
                    in.transformA = id;
                    in.transformB = f->GetBody()->GetTransform();
                    in.useRadii = false;
                    b2SimplexCache cache;
                    cache.count = 0;
                    b2DistanceOutput o;
                    b2Distance(&o, &cache, &in);
                    if (o.distance <= radius + other + 1e-6f) {
                        found.push_back(r);
                        break;
                    }
                }
                return true;
            }
        } q;
        q.sys = this;
        q.shape = &shape;
        q.radius = queryRadius;
        q.mask = mask;
        world_->QueryAABB(&q, box);
        std::sort(q.found.begin(), q.found.end(),
                  [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
        for (auto* r : q.found) {
            out.push_back(r->comp);
            if (!all) break;
        }
        return out;
    }

    std::vector<Collider2D*> OverlapPoint(Vec2 p, uint32_t mask) {
        std::vector<Collider2D*> out;
        Sync();
        struct Query : b2QueryCallback {
            PhysicsSystem* sys;
            b2Vec2 p;
            uint32_t mask;
            std::vector<const ColliderRec*> found;
            bool ReportFixture(b2Fixture* f) override {
                const ColliderRec* r;
                if (sys->Eligible(f, mask, &r) && f->TestPoint(p)) found.push_back(r);
                return true;
            }
        } q;
        q.sys = this;
        q.p = B(p);
        q.mask = mask;
        b2AABB box;
        box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
        world_->QueryAABB(&q, box);
        std::sort(q.found.begin(), q.found.end(),
                  [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
        for (auto* r : q.found) out.push_back(r->comp);
        return out;
    }

    // ---- settings ----------------------------------------------------------

    void ResetMatrix() {
        for (int i = 0; i < 32; ++i) matrix_[i] = DefaultMask(i);
        FlagAllContacts();
    }
    void SetIgnore(int a, int b, bool ignore) {
        if (a < 0 || a > 31 || b < 0 || b > 31) return;
        if (ignore) {
            matrix_[a] &= ~(1u << b);
            matrix_[b] &= ~(1u << a);
        } else {
            matrix_[a] |= 1u << b;
            matrix_[b] |= 1u << a;
        }
        FlagAllContacts();
    }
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

    bool WorldShapeOf(const Collider2D& c, ColliderShape& out) const {
        std::string problem;
        return PhysicsGeometry::TransformShape(
            c.LocalShape(), PhysicsGeometry::WorldAffine(*c.gameObject()), out, problem);
    }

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

    void Queue(ColliderRec& r) {
        if (r.queued) return;
        r.queued = true;
        dirtyColliders_.push_back({static_cast<int>(&r - colliders_.data()), r.id});
    }

    template <class F>
    void ForColliders(GameObject& obj, F&& f) {
        for (auto& cp : obj.components())
            if (auto* c = dynamic_cast<Collider2D*>(cp.get()))
                if (c->runtime().slot >= 0) f(colliders_[static_cast<size_t>(c->runtime().slot)]);
        for (auto* ch : obj.children()) ForColliders(*ch, f);
    }

    void Report(ColliderRec& r, const std::string& problem) {
        if (r.reported == problem) return;
        r.reported = problem;
        Log::Error("physics: object \"" + r.comp->gameObject()->name + "\": " + r.comp->KindName() +
                   " " + problem + "; it is left out of physics");
    }

    void DestroyFixtures(ColliderRec& r) {
        for (b2Fixture* f : r.fixtures) DestroyFixture(r.fixtureBody, f);
        r.fixtures.clear();
        r.fixtureBody = nullptr;
        r.built = false;
    }

    void DestroyOwnBody(ColliderRec& r) {
        if (!r.ownBody) return;
        if (r.fixtureBody == r.ownBody) DestroyFixtures(r);
        DestroyBody(r.ownBody);
        r.ownBody = nullptr;
    }

    // Destroying a fixture walks its body's fixture list; the counters record each step.
    void DestroyFixture(b2Body* body, b2Fixture* f) {
        for (b2Fixture* g = body->GetFixtureList(); g; g = g->GetNext()) {
            ++PhysicsInternal::counters.fixtureSteps;
            if (g == f) break;
        }
        body->DestroyFixture(f);
    }

    void DestroyBody(b2Body* body) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            ++PhysicsInternal::counters.fixtureSteps;
        ++PhysicsInternal::counters.bodySteps;
        world_->DestroyBody(body);
    }

    static b2Fixture* CreateFixture(b2Body* body, const b2FixtureDef& def) {
        ++PhysicsInternal::counters.fixtureSteps;
        return body->CreateFixture(&def);
    }
    b2Fixture* CreateLevelFixture(const b2FixtureDef& def) {
        return CreateFixture(levelBody_, def);
    }

    // Outline and proxy fixtures of the shared level body leave it in batches (see
    // PurgeLevelBody): one at a time, each would walk the whole level's fixture list.
    // Until then a dropped fixture belongs to no collider and takes part in nothing.
    void DropLevelFixture(b2Fixture* f) {
        f->GetUserData().pointer = 0;
        ++deadLevelFixtures_;
    }

    // Runs before every step and query. A few dropped fixtures are destroyed one by one;
    // more, and the level body is rebuilt from its live fixtures in one pass.
    void PurgeLevelBody() {
        constexpr size_t kOneByOne = 8;
        if (deadLevelFixtures_ == 0) return;
        // Box2D looks for each destroyed proxy in its buffer of proxies created or moved
        // since the last step; finding their pairs now empties it.
        const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
        if (deadLevelFixtures_ <= kOneByOne) {
            std::vector<b2Fixture*> dead;
            for (b2Fixture* f = levelBody_->GetFixtureList(); f; f = f->GetNext())
                if (UserOf(f) == 0) dead.push_back(f);
            for (b2Fixture* f : dead) DestroyFixture(levelBody_, f);
        } else {
            struct Kept {
                b2FixtureDef def;
                b2Shape* shape;
            };
            b2BlockAllocator shapes;
            std::vector<Kept> kept;
            for (b2Fixture* f = levelBody_->GetFixtureList(); f; f = f->GetNext()) {
                if (UserOf(f) == 0) continue;
                Kept k;
                k.shape = f->GetShape()->Clone(&shapes);
                k.def.shape = k.shape;
                k.def.density = f->GetDensity();
                k.def.friction = f->GetFriction();
                k.def.restitution = f->GetRestitution();
                k.def.isSensor = f->IsSensor();
                k.def.filter = f->GetFilterData();
                k.def.userData = f->GetUserData();
                kept.push_back(k);
                ColliderRec& r = colliders_[static_cast<size_t>(SlotOf(f))];
                r.proxyFixtures.clear();
                r.outlineFixtures.clear();
            }
            DestroyBody(levelBody_);
            b2BodyDef bd;
            bd.type = b2_staticBody;
            levelBody_ = world_->CreateBody(&bd);
            ++PhysicsInternal::counters.bodySteps;
            // Oldest first, so that the body and each collider keep their order.
            for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
                b2Fixture* f = CreateFixture(levelBody_, it->def);
                ColliderRec& r = colliders_[static_cast<size_t>(SlotOf(f))];
                (KindOf(f) == Kind::Proxy ? r.proxyFixtures : r.outlineFixtures).push_back(f);
            }
        }
        deadLevelFixtures_ = 0;
    }

    b2FixtureDef FixtureDef(int slot, Kind kind, bool sensor) const {
        b2FixtureDef def;
        def.density = 1;
        def.friction = kFriction;
        def.restitution = 0;
        def.isSensor = sensor;
        def.userData.pointer = Pack(slot, kind);
        return def;
    }

    // Convex pieces Box2D accepts without changing them.
    static bool PieceOk(const std::vector<Vec2>& piece) {
        if (piece.size() < 3 || piece.size() > b2_maxPolygonVertices) return false;
        if (std::fabs(PhysicsGeometry::SignedArea(piece)) < 1e-6f) return false;
        for (size_t i = 0; i < piece.size(); ++i)
            for (size_t j = i + 1; j < piece.size(); ++j)
                if ((piece[i] - piece[j]).Length() < b2_linearSlop * 0.6f) return false;
        return true;
    }

    void AddShapeFixtures(std::vector<b2Fixture*>& out, b2Body* body, const ColliderShape& s,
                          const b2FixtureDef& base) {
        b2FixtureDef def = base;
        switch (s.kind) {
            case ColliderShape::Kind::Circle: {
                b2CircleShape c;
                c.m_p = B(s.center);
                c.m_radius = s.radius;
                def.shape = &c;
                out.push_back(CreateFixture(body, def));
                break;
            }
            case ColliderShape::Kind::Polygon: {
                for (auto& piece : PhysicsGeometry::ConvexPieces(s.points, b2_maxPolygonVertices)) {
                    if (!PieceOk(piece)) continue;
                    b2Vec2 pts[b2_maxPolygonVertices];
                    for (size_t i = 0; i < piece.size(); ++i) pts[i] = B(piece[i]);
                    b2PolygonShape p;
                    p.Set(pts, static_cast<int32>(piece.size()));
                    def.shape = &p;
                    out.push_back(CreateFixture(body, def));
                }
                break;
            }
            case ColliderShape::Kind::Chain: {
                // One chain each way, so that the chain is solid from both sides.
                for (int dir = 0; dir < 2; ++dir) {
                    std::vector<b2Vec2> pts;
                    for (Vec2 p : s.points) pts.push_back(B(p));
                    if (dir == 1) std::reverse(pts.begin(), pts.end());
                    size_t n = pts.size();
                    b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
                    b2Vec2 next = pts[n - 1] + (pts[n - 1] - pts[n - 2]);
                    b2ChainShape chain;
                    chain.CreateChain(pts.data(), static_cast<int32>(n), prev, next);
                    def.shape = &chain;
                    out.push_back(CreateFixture(body, def));
                }
                break;
            }
        }
    }

    static bool SameShape(const ColliderShape& a, const ColliderShape& b) {
        return a.kind == b.kind && a.points == b.points && a.center == b.center &&
               a.radius == b.radius;
    }

    void BuildFixtures(ColliderRec& r, int slot, b2Body* body, const ColliderShape& s) {
        bool trigger = r.comp->isTrigger;
        if (r.built && r.fixtureBody == body && r.builtTrigger == trigger && SameShape(s, r.shape))
            return;
        DestroyFixtures(r);
        AddShapeFixtures(r.fixtures, body, s, FixtureDef(slot, Kind::Solid, trigger));
        r.fixtureBody = body;
        r.shape = s;
        r.built = true;
        r.builtTrigger = trigger;
        r.layer = r.comp->gameObject()->layer;
        if (r.bodySlot >= 0) bodies_[static_cast<size_t>(r.bodySlot)].massDirty = true;
    }

    void UpdateCollider(int slot) {
        ColliderRec& r = colliders_[static_cast<size_t>(slot)];
        Collider2D& c = *r.comp;
        GameObject& obj = *c.gameObject();
        Rigidbody2D* rb = PhysicsInternal::OwnerBody(obj);
        ColliderShape local = c.LocalShape();
        std::string problem;
        if (rb) {
            int bodySlot = rb->runtime().slot;
            if (r.merged) Unmerge(r);
            DestroyOwnBody(r);
            if (r.bodySlot >= 0 && r.bodySlot != bodySlot)
                bodies_[static_cast<size_t>(r.bodySlot)].massDirty = true;
            BodyRec& b = bodies_[static_cast<size_t>(bodySlot)];
            if (r.bodySlot != bodySlot) b.members.push_back({slot, r.id});
            r.bodySlot = bodySlot;
            GameObject& bodyObj = *rb->gameObject();
            Vec2 s = PhysicsGeometry::LossyScale2(bodyObj);
            Affine2 scale;
            scale.m00 = s.x;
            scale.m11 = s.y;
            ColliderShape shape;
            if (!PhysicsGeometry::TransformShape(
                    local, scale * PhysicsGeometry::RelativeAffine(obj, bodyObj), shape, problem)) {
                Report(r, problem);
                DestroyFixtures(r);
                b.massDirty = true;
                return;
            }
            r.reported.clear();
            BuildFixtures(r, slot, b.body, shape);
            return;
        }
        if (r.bodySlot >= 0) {
            DestroyFixtures(r);
            bodies_[static_cast<size_t>(r.bodySlot)].massDirty = true;
            r.bodySlot = -1;
        }
        ColliderShape world;
        if (!PhysicsGeometry::TransformShape(local, PhysicsGeometry::WorldAffine(obj), world,
                                             problem)) {
            Report(r, problem);
            if (r.merged) Unmerge(r);
            DestroyOwnBody(r);
            DestroyFixtures(r);
            return;
        }
        if (Vec2 lo, hi; PhysicsGeometry::ShapeBounds(world, lo, hi),
                         !WithinWorld({lo.x, lo.y, 0}) || !WithinWorld({hi.x, hi.y, 0})) {
            Report(r, "reaches beyond the world's limit of ±" +
                          std::to_string(static_cast<int>(kMaxCoordinate)));
            if (r.merged) Unmerge(r);
            DestroyOwnBody(r);
            DestroyFixtures(r);
            return;
        }
        r.reported.clear();
        bool mergeable = !c.isTrigger && world.kind == ColliderShape::Kind::Polygon;
        if (r.merged) {
            if (mergeable && world.points == r.worldPoly && r.layer == obj.layer &&
                r.classId == ClassOf(obj)) {
                r.moved = false;
                return;
            }
            Unmerge(r);
        }
        if (r.moved) r.lastMoved = stepCount_;
        r.moved = false;
        if (mergeable && stepCount_ - r.lastMoved >= kRestSteps) {
            DestroyOwnBody(r);
            DestroyFixtures(r);
            Merge(slot, world);
            return;
        }
        // A piece of its own at the object's pose until it rests.
        Vec2 pos;
        float angle;
        PhysicsGeometry::WorldPose(obj, pos, angle);
        Vec2 s = PhysicsGeometry::LossyScale2(obj);
        Affine2 scale;
        scale.m00 = s.x;
        scale.m11 = s.y;
        ColliderShape shape;
        if (!PhysicsGeometry::TransformShape(local, scale, shape, problem)) {
            Report(r, problem);
            DestroyOwnBody(r);
            return;
        }
        if (!r.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = B(pos);
            def.angle = angle;
            r.ownBody = world_->CreateBody(&def);
        } else if (r.ownBody->GetPosition().x != pos.x || r.ownBody->GetPosition().y != pos.y ||
                   r.ownBody->GetAngle() != angle) {
            r.ownBody->SetTransform(B(pos), angle);
        }
        BuildFixtures(r, slot, r.ownBody, shape);
        if (mergeable && !r.restCandidate) {
            r.restCandidate = true;
            restCandidates_.push_back({slot, r.id});
        }
    }

    // ---- level outline -----------------------------------------------------

    int ClassOf(const GameObject& obj) {
        auto key = std::make_pair(obj.tag, obj.layer);
        auto it = classes_.find(key);
        if (it != classes_.end()) return it->second;
        int id = static_cast<int>(classes_.size());
        classes_.emplace(key, id);
        return id;
    }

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

    std::vector<int> Neighbours(const ColliderRec& r) {
        std::vector<int> out;
        int self = static_cast<int>(&r - colliders_.data());
        const float e = PhysicsOutline::kJoin;
        ForCells(r.lo, r.hi, [&](int64_t key) {
            auto it = grid_.find(key);
            if (it == grid_.end()) return;
            for (int s : it->second) {
                if (s == self) continue;
                const ColliderRec& o = colliders_[static_cast<size_t>(s)];
                if (o.lo.x > r.hi.x + e || o.hi.x < r.lo.x - e || o.lo.y > r.hi.y + e ||
                    o.hi.y < r.lo.y - e)
                    continue;
                out.push_back(s);
            }
        });
        std::sort(out.begin(), out.end(), [&](int a, int b) {
            return colliders_[static_cast<size_t>(a)].id < colliders_[static_cast<size_t>(b)].id;
        });
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    void MarkOutline(int slot) {
        ColliderRec& r = colliders_[static_cast<size_t>(slot)];
        if (r.outlineDirty) return;
        r.outlineDirty = true;
        outlineDirty_.push_back({slot, r.id});
    }

    void Merge(int slot, const ColliderShape& world) {
        ColliderRec& r = colliders_[static_cast<size_t>(slot)];
        GameObject& obj = *r.comp->gameObject();
        r.merged = true;
        r.worldPoly = world.points;
        PhysicsGeometry::ShapeBounds(world, r.lo, r.hi);
        r.layer = obj.layer;
        r.classId = ClassOf(obj);
        r.built = true;
        r.builtTrigger = false;
        ForCells(r.lo, r.hi, [&](int64_t key) { grid_[key].push_back(slot); });
        // Solid stand-ins for queries; they never make contacts.
        AddShapeFixtures(r.proxyFixtures, levelBody_, world, FixtureDef(slot, Kind::Proxy, true));
        MarkOutline(slot);
        for (int n : Neighbours(r)) MarkOutline(n);
    }

    void Unmerge(ColliderRec& r) {
        int slot = static_cast<int>(&r - colliders_.data());
        for (int n : Neighbours(r)) MarkOutline(n);
        ForCells(r.lo, r.hi, [&](int64_t key) {
            auto it = grid_.find(key);
            if (it == grid_.end()) return;
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), slot), v.end());
            if (v.empty()) grid_.erase(it);
        });
        for (b2Fixture* f : r.outlineFixtures) DropLevelFixture(f);
        for (b2Fixture* f : r.proxyFixtures) DropLevelFixture(f);
        r.outlineFixtures.clear();
        r.proxyFixtures.clear();
        r.outline.clear();
        r.merged = false;
        r.built = false;
    }

    void RebuildOutlines() {
        if (outlineDirty_.empty()) return;
        std::vector<int> list;
        for (Ref2 d : outlineDirty_) {
            ColliderRec& r = colliders_[static_cast<size_t>(d.slot)];
            if (!r.alive || r.id != d.id) continue;
            r.outlineDirty = false;
            if (r.merged) list.push_back(d.slot);
        }
        outlineDirty_.clear();
        std::vector<PhysicsOutline::Piece> pieces;
        for (int s : list) {
            ColliderRec& r = colliders_[static_cast<size_t>(s)];
            pieces.clear();
            for (int n : Neighbours(r)) {
                const ColliderRec& o = colliders_[static_cast<size_t>(n)];
                pieces.push_back({&o.worldPoly, o.id});
            }
            r.outline = PhysicsOutline::VisibleBoundary({&r.worldPoly, r.id}, pieces);
        }
        std::vector<const Segment*> around;
        for (int s : list) {
            ColliderRec& r = colliders_[static_cast<size_t>(s)];
            for (b2Fixture* f : r.outlineFixtures) DropLevelFixture(f);
            r.outlineFixtures.clear();
            around.clear();
            for (const Segment& seg : r.outline) around.push_back(&seg);
            for (int n : Neighbours(r))
                for (const Segment& seg : colliders_[static_cast<size_t>(n)].outline)
                    around.push_back(&seg);
            b2FixtureDef def = FixtureDef(s, Kind::Outline, false);
            b2FixtureDef roundDef = FixtureDef(s, Kind::RoundOutline, false);
            for (const Segment& seg : r.outline) {
                Vec2 before, after;
                PhysicsOutline::Ghosts(seg, around, before, after);
                b2EdgeShape edge;
                edge.SetOneSided(B(before), B(seg.a), B(seg.b), B(after));
                def.shape = &edge;
                r.outlineFixtures.push_back(CreateLevelFixture(def));
                PhysicsOutline::Ghosts(seg, around, before, after, PhysicsOutline::Seam::Straight);
                b2EdgeShape roundEdge;
                roundEdge.SetOneSided(B(before), B(seg.a), B(seg.b), B(after));
                roundDef.shape = &roundEdge;
                r.outlineFixtures.push_back(CreateLevelFixture(roundDef));
            }
        }
    }

    // ---- bodies ------------------------------------------------------------

    void ApplySettings(BodyRec& b) {
        Rigidbody2D& c = *b.comp;
        b2Body* body = b.body;
        b2BodyType type = TypeOf(c.bodyType);
        if (body->GetType() != type) {
            body->SetType(type);
            b.massDirty = true;
        }
        if (body->GetGravityScale() != c.gravityScale) body->SetGravityScale(c.gravityScale);
        float drag = std::max(0.0f, c.drag), adrag = std::max(0.0f, c.angularDrag);
        if (body->GetLinearDamping() != drag) body->SetLinearDamping(drag);
        if (body->GetAngularDamping() != adrag) body->SetAngularDamping(adrag);
        bool fixedRot = HasConstraint(c.constraints, RigidbodyConstraints2D::FreezeRotation);
        if (body->IsFixedRotation() != fixedRot) {
            body->SetFixedRotation(fixedRot);
            b.massDirty = true;
        }
        bool bullet = c.collisionDetection == CollisionDetectionMode2D::Continuous;
        if (body->IsBullet() != bullet) body->SetBullet(bullet);
        if (c.mass != b.appliedMass) b.massDirty = true;
    }

    void RefreshMass(BodyRec& b) {
        b.massDirty = false;
        b.appliedMass = b.comp->mass;
        if (b.body->GetType() != b2_dynamicBody) return;
        b.body->ResetMassData();
        b2MassData md;
        b.body->GetMassData(&md);
        float m = std::max(1e-4f, std::isfinite(b.comp->mass) ? b.comp->mass : 1.0f);
        if (md.mass > 0) {
            md.I *= m / md.mass;
        } else {
            md.center.SetZero();
            md.I = m / 6.0f;
        }
        md.mass = m;
        b.body->SetMassData(&md);
    }

    void ZeroFrozenVelocity(BodyRec& b) {
        auto cons = b.comp->constraints;
        bool fx = HasConstraint(cons, RigidbodyConstraints2D::FreezePositionX);
        bool fy = HasConstraint(cons, RigidbodyConstraints2D::FreezePositionY);
        if (!fx && !fy) return;
        b2Vec2 v = b.body->GetLinearVelocity();
        if (fx) v.x = 0;
        if (fy) v.y = 0;
        b.body->SetLinearVelocity(v);
    }

    // ---- contacts ----------------------------------------------------------

    PairNow& NowEntry(const PairKey& key, int recv, int rep, bool trigger) {
        for (size_t i = 0; i < nowCount_; ++i)
            if (now_[i].key == key) return now_[i];
        if (nowCount_ == now_.size()) now_.emplace_back();
        PairNow& e = now_[nowCount_++];
        e.key = key;
        e.recv = {recv, colliders_[static_cast<size_t>(recv)].id};
        e.rep = {rep, colliders_[static_cast<size_t>(rep)].id};
        e.trigger = trigger;
        e.contacts.clear();
        return e;
    }

    PairKey KeyFor(int recv, int other) const {
        const ColliderRec& o = colliders_[static_cast<size_t>(other)];
        return {colliders_[static_cast<size_t>(recv)].id,
                o.merged ? (kClassBit | static_cast<uint64_t>(o.classId)) : o.id};
    }

    void Gather() {
        nowCount_ = 0;
        for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching() || !c->IsEnabled()) continue;
            b2Fixture* fa = c->GetFixtureA();
            b2Fixture* fb = c->GetFixtureB();
            int a = SlotOf(fa), b = SlotOf(fb);
            if (!Rec(a) || !Rec(b)) continue;
            bool trigger = fa->IsSensor() || fb->IsSensor();
            b2WorldManifold wm;
            int count = 0;
            const b2Manifold* m = c->GetManifold();
            if (!trigger) {
                c->GetWorldManifold(&wm);
                count = m->pointCount;
            }
            for (int side = 0; side < 2; ++side) {
                int recv = side == 0 ? a : b, other = side == 0 ? b : a;
                PairNow& e = NowEntry(KeyFor(recv, other), recv, other, trigger);
                for (int i = 0; i < count; ++i) {
                    ContactPoint2D p;
                    p.point = V(wm.points[i]);
                    // Box2D's normal points from A to B.
                    p.normal = side == 0 ? -V(wm.normal) : V(wm.normal);
                    p.separation = wm.separations[i];
                    p.normalImpulse = m->points[i].normalImpulse;
                    p.tangentImpulse = m->points[i].tangentImpulse;
                    e.contacts.push_back(p);
                }
            }
        }
    }

    Collider2D* Live(Ref2 r) const {
        const ColliderRec* c = Rec(r.slot);
        return c && c->id == r.id ? c->comp : nullptr;
    }

    Rigidbody2D* BodyOf(Ref2 r) const {
        const ColliderRec* c = Rec(r.slot);
        if (!c || c->id != r.id || c->bodySlot < 0) return nullptr;
        return bodies_[static_cast<size_t>(c->bodySlot)].comp;
    }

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
                 const std::vector<ContactPoint2D>* contacts) {
        Collider2D* self = Live(recv);
        Collider2D* other = Live(rep);
        if (!self) return;
        GameObject* obj = self->gameObject();
        Rigidbody2D* selfBody = BodyOf(recv);
        GameObject* bodyObj = selfBody ? selfBody->gameObject() : nullptr;
        std::shared_ptr<LifeToken> bodyToken = bodyObj ? bodyObj->lifeToken() : nullptr;
        if (trigger) {
            if (!other) return;
            auto call = [&](Component& c) {
                if (msg == Msg::Enter)
                    c.OnTriggerEnter2D(*other);
                else if (msg == Msg::Stay)
                    c.OnTriggerStay2D(*other);
                else
                    c.OnTriggerExit2D(*other);
            };
            SendTo(obj, call);
            if (bodyObj && bodyObj != obj && bodyToken->alive && Live(rep) == other)
                SendTo(bodyObj, call);
            return;
        }
        Collision2D col;
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = BodyOf(rep);
        col.otherRigidbody = selfBody;
        col.gameObject = other ? other->gameObject() : nullptr;
        Vec2 vOther = col.rigidbody ? col.rigidbody->velocity() : Vec2{};
        Vec2 vSelf = selfBody ? selfBody->velocity() : Vec2{};
        col.relativeVelocity = vOther - vSelf;
        if (contacts) {
            col.contacts = *contacts;
            for (auto& p : col.contacts) {
                p.collider = other;
                p.otherCollider = self;
            }
        }
        auto call = [&](Component& c) {
            if (msg == Msg::Enter)
                c.OnCollisionEnter2D(col);
            else if (msg == Msg::Stay)
                c.OnCollisionStay2D(col);
            else
                c.OnCollisionExit2D(col);
        };
        SendTo(obj, call);
        if (bodyObj && bodyObj != obj && bodyToken->alive) SendTo(bodyObj, call);
    }

    PairState* FindPrev(const PairKey& key) {
        auto it = std::lower_bound(prev_.begin(), prev_.end(), key,
                                   [](const PairState& s, const PairKey& k) { return s.key < k; });
        return it != prev_.end() && it->key == key ? &*it : nullptr;
    }

    void DispatchContacts() {
        Gather();
        order_.resize(nowCount_);
        for (size_t i = 0; i < nowCount_; ++i) order_[i] = i;
        std::sort(order_.begin(), order_.end(),
                  [&](size_t a, size_t b) { return now_[a].key < now_[b].key; });
        std::vector<PairState> next;
        next.reserve(nowCount_);
        std::vector<size_t> enters, stays;
        std::vector<PairState> exits;
        size_t pi = 0;
        for (size_t k : order_) {
            const PairNow& e = now_[k];
            while (pi < prev_.size() && prev_[pi].key < e.key) exits.push_back(prev_[pi++]);
            PairState s;
            s.key = e.key;
            s.recv = e.recv;
            s.rep = e.rep;
            s.trigger = e.trigger;
            if (pi < prev_.size() && prev_[pi].key == e.key) {
                s.entered = prev_[pi].entered;
                ++pi;
                (s.entered ? stays : enters).push_back(k);
            } else {
                enters.push_back(k);
            }
            next.push_back(s);
        }
        while (pi < prev_.size()) exits.push_back(prev_[pi++]);
        prev_.swap(next);
        // Starts, then continues, then ends: a body crossing from one piece to another
        // sees the new contact before the old one ends.
        for (size_t k : enters) {
            PairNow e = now_[k];
            if (!FindPrev(e.key)) continue;
            Deliver(e.recv, e.rep, e.trigger, Msg::Enter, &e.contacts);
            if (PairState* s = FindPrev(e.key)) s->entered = true;
        }
        for (size_t k : stays) {
            PairNow e = now_[k];
            if (!FindPrev(e.key)) continue;
            Deliver(e.recv, e.rep, e.trigger, Msg::Stay, &e.contacts);
        }
        for (const PairState& s : exits)
            if (s.entered) Deliver(s.recv, s.rep, s.trigger, Msg::Exit, nullptr);
    }

    // Another touching piece of the same merged kind, for a receiver losing its current one.
    int OtherPieceOfClass(const ColliderRec& recv, int classId, int removed) {
        b2Body* body = recv.fixtureBody;
        if (!body) return -1;
        for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
            b2Contact* c = ce->contact;
            if (!c->IsTouching()) continue;
            b2Fixture* mine =
                c->GetFixtureA()->GetBody() == body ? c->GetFixtureA() : c->GetFixtureB();
            b2Fixture* theirs = mine == c->GetFixtureA() ? c->GetFixtureB() : c->GetFixtureA();
            if (SlotOf(mine) != static_cast<int>(&recv - colliders_.data())) continue;
            int s = SlotOf(theirs);
            const ColliderRec* o = Rec(s);
            if (o && s != removed && o->merged && o->classId == classId) return s;
        }
        return -1;
    }

    void EndPairsOf(int slot) {
        uint64_t id = colliders_[static_cast<size_t>(slot)].id;
        std::vector<PairState> ended;
        size_t keep = 0;
        for (size_t i = 0; i < prev_.size(); ++i) {
            PairState& s = prev_[i];
            bool involved = s.key.recv == id || s.key.other == id;
            if (!involved && (s.key.other & kClassBit) && s.rep.id == id) {
                const ColliderRec* recv = Rec(s.recv.slot);
                int other = recv ? OtherPieceOfClass(
                                       *recv, static_cast<int>(s.key.other & ~kClassBit), slot)
                                 : -1;
                if (other >= 0) {
                    s.rep = {other, colliders_[static_cast<size_t>(other)].id};
                } else {
                    involved = true;
                }
            }
            if (involved)
                ended.push_back(s);
            else
                prev_[keep++] = s;
        }
        prev_.resize(keep);
        for (const PairState& s : ended)
            if (s.entered) Deliver(s.recv, s.rep, s.trigger, Msg::Exit, nullptr);
    }

    void FlagAllContacts() {
        // Contacts only exist with moving bodies; refiltering their fixtures covers all.
        for (auto& b : bodies_)
            if (b.alive)
                for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }

public:
    bool suppressHook_ = false;
    int live_ = 0;

private:
    Filter filter_;
    std::unique_ptr<b2World> world_;
    b2Body* levelBody_ = nullptr;
    size_t deadLevelFixtures_ = 0;  // dropped fixtures still on levelBody_
    uint32_t matrix_[32] = {};
    std::vector<ColliderRec> colliders_;
    std::vector<BodyRec> bodies_;
    std::vector<int> freeColliders_, freeBodies_;
    std::vector<Ref2> dirtyColliders_, dirtyBodies_, restCandidates_, outlineDirty_;
    std::unordered_map<int64_t, std::vector<int>> grid_;
    std::map<std::pair<std::string, int>, int> classes_;
    std::vector<PairState> prev_;
    std::vector<PairNow> now_;
    size_t nowCount_ = 0;
    std::vector<size_t> order_;
    uint64_t nextId_ = 1;
    int64_t stepCount_ = 0;
    int64_t restCheckedAt_ = -1;
};

bool Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::Proxy || kb == Kind::Proxy) return false;
    if (IsOutline(ka) && !OutlineFor(ka, b)) return false;
    if (IsOutline(kb) && !OutlineFor(kb, a)) return false;
    const ColliderRec* ra = sys_.Rec(SlotOf(a));
    const ColliderRec* rb = sys_.Rec(SlotOf(b));
    if (!ra || !rb || ra == rb) return false;
    return sys_.Collides(ra->comp->gameObject()->layer, rb->comp->gameObject()->layer);
}

PhysicsSystem& Sys() {
    static PhysicsSystem* sys = [] {
        static PhysicsSystem s;
        World::Get().AddSystem(&s);
        Transform::movedHook = &PhysicsSystem::OnMoved;
        return &s;
    }();
    return *sys;
}

}  // namespace

// ---- internal entry points -------------------------------------------------

namespace PhysicsInternal {
void AddBody(Rigidbody2D& rb) { Sys().AddBody(rb); }
void RemoveBody(Rigidbody2D& rb) { Sys().RemoveBody(rb); }
void AddCollider(Collider2D& c) { Sys().AddCollider(c); }
void RemoveCollider(Collider2D& c) { Sys().RemoveCollider(c); }
void RefreshCollider(Collider2D& c) { Sys().Refresh(c); }
void Sync() { Sys().Sync(); }

Rigidbody2D* OwnerBody(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        for (auto& cp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(cp.get()))
                if (rb->runtime().slot >= 0) return rb;
    return nullptr;
}

bool WorldShape(const Collider2D& c, ColliderShape& out) { return Sys().WorldShapeOf(c, out); }
}  // namespace PhysicsInternal

// ---- Physics2D ---------------------------------------------------------------

bool Physics2D::queriesHitTriggers = true;

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    auto hits = Sys().Raycast(origin, direction, distance, mask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t mask) {
    return Sys().Raycast(origin, direction, distance, mask, true);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t mask) {
    auto v = Sys().OverlapPoint(point, mask);
    return v.empty() ? nullptr : v.front();
}

namespace {
std::vector<Collider2D*> CircleQuery(Vec2 center, float radius, uint32_t mask, bool all) {
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x) ||
        !std::isfinite(center.y))
        return {};
    b2CircleShape c;
    c.m_p = B(center);
    c.m_radius = radius;
    return Sys().Overlap(c, radius, mask, all);
}

std::vector<Collider2D*> BoxQuery(Vec2 center, Vec2 size, float angle, uint32_t mask, bool all) {
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
        !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(angle))
        return {};
    b2PolygonShape box;
    box.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop),
                 B(center), angle * kDeg2Rad);
    return Sys().Overlap(box, 0, mask, all);
}
}  // namespace

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
    auto v = CircleQuery(center, radius, mask, false);
    return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t mask) {
    return CircleQuery(center, radius, mask, true);
}
Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t mask) {
    auto v = BoxQuery(center, size, angle, mask, false);
    return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  uint32_t mask) {
    return BoxQuery(center, size, angle, mask, true);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Sys().SetIgnore(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !Sys().Collides(a, b); }
uint32_t Physics2D::GetLayerCollisionMask(int layer) { return Sys().Mask(layer); }
void Physics2D::ResetLayerCollisionMatrix() { Sys().ResetMatrix(); }
Vec2 Physics2D::gravity() { return Sys().Gravity(); }
void Physics2D::SetGravity(Vec2 g) { Sys().SetGravity(g); }

void Physics2D::Simulate(float step) {
    if (!(step > 0)) return;
    auto& s = Sys();
    s.BeforePhysics();
    s.PhysicsStep(step);
    s.AfterPhysics();
}

float Physics2D::InterpolationAlpha() {
    double a = (Time::time() - Time::fixedTime()) / Time::kFixedStep;
    return Mathf::Clamp01(static_cast<float>(a));
}

Vec3 Physics2D::InterpolatedPosition(const Transform& t, float alpha) {
    for (const GameObject* o = t.gameObject(); o; o = o->parent())
        for (auto& cp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(cp.get()))
                if (rb->runtime().slot >= 0)
                    return rb->interpolation == RigidbodyInterpolation2D::None
                               ? t.position()
                               : rb->InterpolatePoint(t.position(), alpha);
    return t.position();
}

}  // namespace Engine
