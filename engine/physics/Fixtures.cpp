// Colliders: the Box2D fixtures built from their shapes (on their body or a piece of their
// own) and the batched teardown of the level body.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine::PhysicsImpl {

// Only sets up a record and queues it; the fixtures come later from UpdateCollider. A collider
// that already holds a slot is left as it is.
void PhysicsWorld::AddCollider(Collider2D& c) {
    auto& rt = c.runtime();
    if (rt.slot >= 0) return;
    int slot = Alloc(colliders_, freeColliders_);
    ColliderRec& r = colliders_[static_cast<size_t>(slot)];
    // A slot may be reused, so the record is reset in full and takes a new id. Entries stored as
    // slot and id, as in members and restCandidates_, can then be told from those of an earlier
    // holder.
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

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    auto& rt = c.runtime();
    if (rt.slot < 0) return;
    int slot = rt.slot;
    // Pairs, merged state, fixtures and body go while the record still holds its data. Resetting
    // it first would lose the fixture pointers and the bodySlot whose mass has to be marked.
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

// For a collider under a Rigidbody2D, reshape turns off the first early return in UpdateCollider.
// It does not force a rebuild: the local shape is still compared with the one last built.
void PhysicsWorld::Refresh(Collider2D& c) {
    if (c.runtime().slot < 0) return;
    ColliderRec& r = colliders_[static_cast<size_t>(c.runtime().slot)];
    r.reshape = true;
    Queue(r);
}

void PhysicsWorld::Report(ColliderRec& r, const std::string& problem) {
    // The same problem is logged once while it lasts. UpdateCollider clears the text when the
    // shape is accepted, so a problem that comes back is logged again.
    if (r.reported == problem) return;
    r.reported = problem;
    Log::Error("physics: object \"" + r.comp->gameObject()->name + "\": " + r.comp->KindName() +
               " " + problem + "; it is left out of physics");
}

// Fixtures on the level body are only marked dead and wait for PurgeLevelBody; those on other
// bodies are destroyed at once. Clearing built makes the next BuildFixtures start afresh even for
// an equal shape.
void PhysicsWorld::DestroyFixtures(ColliderRec& r) {
    for (b2Fixture* f : r.fixtures)
        if (r.fixtureBody == levelBody_)
            DropLevelFixture(f);
        else
            DestroyFixture(r.fixtureBody, f);
    r.fixtures.clear();
    r.fixtureBody = nullptr;
    r.built = false;
}

void PhysicsWorld::DestroyOwnBody(ColliderRec& r) {
    if (!r.ownBody) return;
    // Destroying a Box2D body frees its fixtures too, so the record's pointers to them must go
    // first or they would dangle.
    if (r.fixtureBody == r.ownBody) DestroyFixtures(r);
    DestroyBody(r.ownBody);
    r.ownBody = nullptr;
}

void PhysicsWorld::DestroyFixture(b2Body* body, b2Fixture* f) {
    // Changes nothing in the world: it counts the list steps Box2D takes to find f, a cost that
    // grows with the fixtures on the body.
    for (b2Fixture* g = body->GetFixtureList(); g; g = g->GetNext()) {
        ++PhysicsInternal::counters.fixtureSteps;
        if (g == f) break;
    }
    RemoveQueryProxies(f);
    body->DestroyFixture(f);
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        ++PhysicsInternal::counters.fixtureSteps;
        RemoveQueryProxies(f);
    }
    ++PhysicsInternal::counters.bodySteps;
    world_->DestroyBody(body);
}

b2Fixture* PhysicsWorld::CreateFixture(b2Body* body, const b2FixtureDef& def) {
    ++PhysicsInternal::counters.fixtureSteps;
    b2Fixture* f = body->CreateFixture(&def);
    AddQueryProxies(f);
    return f;
}

b2Fixture* PhysicsWorld::CreateLevelFixture(const b2FixtureDef& def) {
    return CreateFixture(levelBody_, def);
}

// Takes the fixture out of the queries now but leaves it in Box2D, marked by zero user data.
// PurgeLevelBody reads zero as dead, so Pack must not yield zero for a live fixture.
void PhysicsWorld::DropLevelFixture(b2Fixture* f) {
    RemoveQueryProxies(f);
    f->GetUserData().pointer = 0;
    ++deadLevelFixtures_;
}

void PhysicsWorld::PurgeLevelBody() {
    constexpr size_t kOneByOne = 8;
    if (deadLevelFixtures_ == 0) return;
    // Box2D looks for each destroyed proxy in its buffer of proxies created or moved
    // since the last step; finding their pairs now empties it.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    // The total decides between the two ways below. With 20 dead of 100, 40 <= 100 and they go one
    // by one; with 60 dead, 120 > 100 and the body is built again.
    size_t fixtures = 0;
    for (b2Fixture* f = levelBody_->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    // Box2D finds a fixture to destroy by walking the body's list, so a few go one by
    // one; when most of the body goes (a level torn down), building it again from the
    // rest is linear. Building it again also remakes every kept proxy, which the next
    // step pairs anew, so a handful of pieces leaving the view go one by one as well.
    if (deadLevelFixtures_ <= kOneByOne || deadLevelFixtures_ * 2 <= fixtures) {
        // The dead are gathered first, because destroying a fixture frees it and its next link
        // could no longer be read.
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
            // These pointers die with the old body and are filled in again below. r.fixtures is
            // emptied only on meeting a solid fixture here, since otherwise the collider's solid
            // fixtures may stand on another body.
            r.proxyFixtures.clear();
            r.outlineFixtures.clear();
            if (KindOf(f) == Kind::Solid) r.fixtures.clear();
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
            switch (KindOf(f)) {
                case Kind::Solid:
                    r.fixtures.push_back(f);
                    // The level body has a new address, and both BuildFixtures and DestroyFixtures
                    // compare fixtureBody with a body pointer.
                    r.fixtureBody = levelBody_;
                    break;
                case Kind::Proxy:
                    r.proxyFixtures.push_back(f);
                    break;
                default:
                    r.outlineFixtures.push_back(f);
            }
        }
    }
    deadLevelFixtures_ = 0;
}

b2FixtureDef PhysicsWorld::FixtureDef(int slot, Kind kind, bool sensor) const {
    b2FixtureDef def;
    def.density = 1;
    def.friction = kFriction;
    def.restitution = 0;
    def.isSensor = sensor;
    def.userData.pointer = Pack(slot, kind);
    return def;
}

// Keeps degenerate pieces from Box2D, whose polygon setup welds vertices closer than half of
// b2_linearSlop and could be left with fewer than three. The factor 0.6 stays a little above that
// limit.
bool PhysicsWorld::PieceOk(const std::vector<Vec2>& piece) {
    if (piece.size() < 3 || piece.size() > b2_maxPolygonVertices) return false;
    if (std::fabs(PhysicsGeometry::SignedArea(piece)) < 1e-6f) return false;
    for (size_t i = 0; i < piece.size(); ++i)
        for (size_t j = i + 1; j < piece.size(); ++j)
            if ((piece[i] - piece[j]).Length() < b2_linearSlop * 0.6f) return false;
    return true;
}

// Appends to out; a polygon can give several fixtures, all with the same user data. The shapes can
// be locals because Box2D copies them on creation. Pieces that fail PieceOk are skipped, so a
// polygon may add nothing.
void PhysicsWorld::AddShapeFixtures(std::vector<b2Fixture*>& out, b2Body* body,
                                    const ColliderShape& s, const b2FixtureDef& base) {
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
                // The ghost vertices carry the line straight on past both ends. For (0,0), (2,0),
                // (2,1) they are (-2,0) and (2,2). This needs at least two points, which
                // TransformShape ensures.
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

bool PhysicsWorld::SameShape(const ColliderShape& a, const ColliderShape& b) { return a == b; }

// Expects s in the frame of body, and does nothing when body, trigger flag and shape all match
// what stands. DestroyFixtures resets built and fixtureBody, so the record is filled in after it.
void PhysicsWorld::BuildFixtures(ColliderRec& r, int slot, b2Body* body, const ColliderShape& s) {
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

// Under a Rigidbody2D the fixtures sit on that body. Otherwise a solid polygon at rest is merged,
// other shapes at rest go on the level body, and a collider that moved lately gets a static body
// of its own.
void PhysicsWorld::UpdateCollider(int slot) {
    ColliderRec& r = colliders_[static_cast<size_t>(slot)];
    Collider2D& c = *r.comp;
    GameObject& obj = *c.gameObject();
    Rigidbody2D* rb = PhysicsInternal::OwnerBody(obj);
    std::string problem;
    if (rb) {
        int bodySlot = rb->runtime().slot;
        if (r.merged) Unmerge(r);
        DestroyOwnBody(r);
        if (r.bodySlot >= 0 && r.bodySlot != bodySlot)
            bodies_[static_cast<size_t>(r.bodySlot)].massDirty = true;
        BodyRec& b = bodies_[static_cast<size_t>(bodySlot)];
        // An entry is added only when the owner changes, so repeated updates under one body add no
        // second one. bodySlot must be set before BuildFixtures, which marks that body's mass
        // through it.
        if (r.bodySlot != bodySlot) b.members.push_back({slot, r.id});
        r.bodySlot = bodySlot;
        GameObject& bodyObj = *rb->gameObject();
        Vec2 s = PhysicsGeometry::LossyScale2(bodyObj);
        Affine2 scale;
        scale.m00 = s.x;
        scale.m11 = s.y;
        // Box2D bodies have no scale, so the body's scale goes into the shape. With a body scaled
        // (2,1) and a child at (3,0), the frame's tx is 2 * 3 = 6.
        Affine2 frame = scale * PhysicsGeometry::RelativeAffine(obj, bodyObj);
        // A body moved with its colliders leaves their shapes as they are; a changed
        // shape comes through Refresh.
        bool reshape = r.reshape;
        r.reshape = false;
        if (r.built && r.fixtureBody == b.body && r.builtTrigger == c.isTrigger &&
            frame == r.builtFrame && !reshape)
            return;
        ColliderShape local = c.LocalShape();
        if (r.built && r.fixtureBody == b.body && r.builtTrigger == c.isTrigger &&
            frame == r.builtFrame && SameShape(local, r.builtLocal))
            return;
        ColliderShape shape;
        if (!PhysicsGeometry::TransformShape(local, frame, shape, problem)) {
            Report(r, problem);
            DestroyFixtures(r);
            b.massDirty = true;
            return;
        }
        r.reported.clear();
        BuildFixtures(r, slot, b.body, shape);
        r.builtLocal = std::move(local);
        r.builtFrame = frame;
        return;
    }
    // The collider has left its Rigidbody2D. The old body's mass is marked before bodySlot is
    // cleared, as the record no longer leads to that body afterwards.
    if (r.bodySlot >= 0) {
        DestroyFixtures(r);
        bodies_[static_cast<size_t>(r.bodySlot)].massDirty = true;
        r.bodySlot = -1;
    }
    ColliderShape local = c.LocalShape();
    if (FollowPose(r, local)) return;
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
        // The points are compared exactly, which works because TransformShape starts each polygon
        // at its lowest vertex. A change of layer or class ends the merge as well.
        if (mergeable && world.points == r.worldPoly && r.layer == obj.layer &&
            r.classId == ClassOf(obj)) {
            r.moved = false;
            return;
        }
        Unmerge(r);
    }
    if (r.moved) r.lastMoved = stepCount_;
    r.moved = false;
    // A collider last moved at step 100 counts as resting from step 100 + kRestSteps on; a move
    // seen in this update has just restarted the wait.
    if (stepCount_ - r.lastMoved >= kRestSteps) {
        DestroyOwnBody(r);
        if (mergeable) {
            // Solid fixtures still on the level body, as from a time as a trigger, would otherwise
            // stand beside the merged outline.
            DestroyFixtures(r);
            Merge(slot, world);
        } else {
            // Resting triggers, circles and chains share the level body: a body each
            // would cost every step of the world.
            BuildFixtures(r, slot, levelBody_, world);
        }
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
    // Only the scale goes into the shape, because the own body holds position and angle. A move
    // then needs a new transform but no new fixtures.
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
        queryPosesStale_ = true;
    }
    BuildFixtures(r, slot, r.ownBody, shape);
    r.builtLocal = std::move(local);
    r.builtFrame = scale;
    // The flag keeps the collider from being listed twice while it waits to rest.
    if (!r.restCandidate) {
        r.restCandidate = true;
        restCandidates_.push_back({slot, r.id});
    }
}

// Short way for a moving polygon whose own body already carries the right fixtures: only the
// body's transform changes. It returns false before touching the record, and UpdateCollider then
// goes the full way. A collider due to rest is refused, so that it can be merged or put on the
// level body.
bool PhysicsWorld::FollowPose(ColliderRec& r, const ColliderShape& local) {
    Collider2D& c = *r.comp;
    GameObject& obj = *c.gameObject();
    bool resting = !r.moved && stepCount_ - r.lastMoved >= kRestSteps;
    if (!r.ownBody || !r.built || r.fixtureBody != r.ownBody || r.merged || resting ||
        r.builtTrigger != c.isTrigger || local.kind != ColliderShape::Kind::Polygon)
        return false;
    Vec2 s = PhysicsGeometry::LossyScale2(obj);
    Affine2 scale;
    scale.m00 = s.x;
    scale.m11 = s.y;
    if (!(scale == r.builtFrame) || !SameShape(local, r.builtLocal)) return false;
    // The limits the full build checks, on the shape where it now stands.
    Affine2 a = PhysicsGeometry::WorldAffine(obj);
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi = -lo;
    for (Vec2 p : local.points) {
        Vec2 w = a.Apply(p);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    // Nothing is reported here; false sends the collider through the full checks, which word the
    // problem.
    if (!(hi.x - lo.x <= kMaxColliderSize) || !(hi.y - lo.y <= kMaxColliderSize) ||
        !WithinWorld({lo.x, lo.y, 0}) || !WithinWorld({hi.x, hi.y, 0}))
        return false;
    r.reported.clear();
    r.lastMoved = r.moved ? stepCount_ : r.lastMoved;
    r.moved = false;
    Vec2 pos;
    float angle;
    PhysicsGeometry::WorldPose(obj, pos, angle);
    if (r.ownBody->GetPosition().x != pos.x || r.ownBody->GetPosition().y != pos.y ||
        r.ownBody->GetAngle() != angle) {
        r.ownBody->SetTransform(B(pos), angle);
        queryPosesStale_ = true;
    }
    if (!r.restCandidate) {
        r.restCandidate = true;
        // The slot is worked out from the record's place in the vector, so r must be an element of
        // colliders_ and not a copy.
        restCandidates_.push_back({static_cast<int>(&r - colliders_.data()), r.id});
    }
    return true;
}

}  // namespace Engine::PhysicsImpl
