// The physics world: its Box2D world, transform sync, the step and its settings.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"

namespace Engine::PhysicsImpl {

// Starts over with an empty Box2D world and drops every record, slot and fixture pointer that
// belonged to the old one. The layer matrix, the class ids and nextId_ are left as they are.
// Gravity has to be passed in, because it lives in the world being replaced.
void PhysicsWorld::NewWorld(b2Vec2 gravity) {
    if (world_) PhysicsInternal::counters.bodySteps += world_->GetBodyCount();
    world_ = std::make_unique<b2World>(gravity);
    world_->SetAllowSleeping(false);
    world_->SetContactFilter(&filter_);
    b2BodyDef def;
    def.type = b2_staticBody;
    levelBody_ = world_->CreateBody(&def);
    // Fixtures waiting to be purged went with the old level body.
    deadLevelFixtures_ = 0;
    for (auto& q : queries_) {
        q.tree = std::make_unique<b2DynamicTree>();
        q.leaves.clear();
    }
    columns_ = {};
    queryProxies_.clear();
    queryPosesStale_ = false;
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
    // No step has this number, so the first Sync may look at rest candidates even at step 0.
    restCheckedAt_ = -1;
}

// Gives up one registration. When the last one goes, the world is recreated with its current
// gravity, so callers must not use records or Box2D pointers from before this call.
void PhysicsWorld::ReleaseOne() {
    if (--live_ == 0) NewWorld(world_->GetGravity());
}

// The hook for transform changes. A change of scale is passed on as not rigid, which makes
// MarkMoved queue every registered collider it reaches.
void PhysicsWorld::OnMoved(Transform& t, bool scaled) {
    if (t.gameObject()->subtreeMarks() == 0) return;  // no body or collider below
    PhysicsWorld& s = Sys();
    if (s.suppressHook_ || s.live_ == 0) return;
    s.MarkMoved(*t.gameObject(), !scaled);
}

// Walks down the hierarchy and skips branches without marks. When called on an object below its
// body, bodySlot is still -1, so the colliders there are queued: their place within the body has
// changed, even though the body has not moved.
void PhysicsWorld::MarkMoved(GameObject& obj, bool rigid, int bodySlot) {
    if (obj.subtreeMarks() == 0) return;  // no body or collider below
    // The marks on this object alone: with 5 in the subtree and children holding 2 and 1, own is
    // 2. The component scans stop once that many have been found.
    int own = obj.subtreeMarks();
    for (auto* ch : obj.children()) own -= ch->subtreeMarks();
    // The body first, whatever the order of the components: the colliders beside it are
    // on it.
    int here = -1;
    for (size_t i = 0; own > 0 && i < obj.components().size(); ++i) {
        auto* rb = ComponentCast<Rigidbody2D>(obj.components()[i].get());
        if (!rb || rb->runtime().slot < 0) continue;
        --own;
        int slot = rb->runtime().slot;
        if (here < 0) here = slot;
        BodyRec& b = bodies_[static_cast<size_t>(slot)];
        if (!b.queued) {
            b.queued = true;
            dirtyBodies_.push_back({slot, b.id});
        }
    }
    // The first registered body on this object replaces the one from above, for the colliders
    // beside it and for everything below.
    if (here >= 0) bodySlot = here;
    own = obj.subtreeMarks();
    for (auto* ch : obj.children()) own -= ch->subtreeMarks();
    for (size_t i = 0; own > 0 && i < obj.components().size(); ++i) {
        auto* c = ComponentCast<Collider2D>(obj.components()[i].get());
        if (!c || c->runtime().slot < 0) continue;
        --own;
        ColliderRec& r = colliders_[static_cast<size_t>(c->runtime().slot)];
        r.moved = true;
        // A collider may keep its fixtures only if they sit on the body that moved and nothing
        // else about it is pending. A changed trigger flag, a reshape, a place in the level
        // outline or a body of its own needs the full update.
        bool keepsFrame = rigid && bodySlot >= 0 && r.built && r.bodySlot == bodySlot &&
                          r.fixtureBody == bodies_[static_cast<size_t>(bodySlot)].body &&
                          r.builtTrigger == c->isTrigger && !r.reshape && !r.merged && !r.ownBody;
        if (!keepsFrame) Queue(r);
    }
    for (auto* ch : obj.children())
        if (ch->subtreeMarks() != 0) MarkMoved(*ch, rigid, bodySlot);
}

// Rest candidates count as work once per step, because Sync records the step at which it checked
// them. Further calls before the next step can then return at once.
bool PhysicsWorld::HasWork() const {
    return deadLevelFixtures_ > 0 || !dirtyColliders_.empty() || !dirtyBodies_.empty() ||
           !outlineDirty_.empty() || (!restCandidates_.empty() && restCheckedAt_ != stepCount_);
}

// Applies pending changes in a fixed order. Bodies take their new poses first. The rest check
// comes before the collider pass because it adds to that queue, and the purge comes last because
// rebuilding outlines drops fixtures.
void PhysicsWorld::Sync() {
    if (!HasWork()) return;
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Ref2 r = dirtyBodies_[i];
        BodyRec& b = bodies_[static_cast<size_t>(r.slot)];
        // The slot may have been freed or handed to another body since it was queued; the id tells
        // them apart.
        if (!b.alive || b.id != r.id) continue;
        b.queued = false;
        Vec2 pos;
        float angle;
        PhysicsGeometry::WorldPose(*b.comp->gameObject(), pos, angle);
        const b2Transform& xf = b.body->GetTransform();
        // Compared exactly, so a body moved away and back again is left alone and the query
        // proxies are not marked stale for nothing.
        if (xf.p.x != pos.x || xf.p.y != pos.y || b.body->GetAngle() != angle) {
            b.body->SetTransform(B(pos), angle);
            queryPosesStale_ = true;
            b.body->SetAwake(true);
        }
    }
    dirtyBodies_.clear();
    if (restCheckedAt_ != stepCount_) {
        restCheckedAt_ = stepCount_;
        // Candidates that stay are moved to the front in place, and the rest of the list is cut
        // off afterwards.
        size_t keep = 0;
        for (size_t i = 0; i < restCandidates_.size(); ++i) {
            Ref2 r = restCandidates_[i];
            ColliderRec& c = colliders_[static_cast<size_t>(r.slot)];
            if (!c.alive || c.id != r.id || c.merged || c.bodySlot >= 0 ||
                (c.built && c.fixtureBody == levelBody_)) {
                // The flag is cleared only if the slot still holds the same collider; otherwise it
                // belongs to the slot's new occupant.
                if (c.alive && c.id == r.id) c.restCandidate = false;
                continue;
            }
            // With kRestSteps at 2, a piece that last moved at step 10 is queued at step 12.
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
        // Cleared before the update, so that a Queue call during it adds a fresh entry, which this
        // indexed loop still reaches.
        c.queued = false;
        UpdateCollider(r.slot);
    }
    dirtyColliders_.clear();
    RebuildOutlines();
    PurgeLevelBody();
}

// Syncs twice. The first pass brings bodies and fixtures up to date, the loop then compares plain
// fields with what was built and queues the differences, and the second pass applies them.
void PhysicsWorld::BeforePhysics() {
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
    // Left until after the second Sync, so that mass is computed from the fixtures the step will
    // use.
    for (auto& b : bodies_)
        if (b.alive && b.massDirty) RefreshMass(b);
}

// Advances Box2D by dt and copies the results back to the transforms. The pose before the step is
// kept, both to hold frozen axes in place and to see which bodies changed.
void PhysicsWorld::PhysicsStep(float dt) {
    Sync();
    for (auto& b : bodies_) {
        if (!b.alive) continue;
        // Has to be read before preStepPosition is overwritten. A body that started the last step
        // at x = 1 and is now at 1.5 gets 0.5; on its first step it has no earlier start and gets
        // zero.
        b.stepMotion = b.stepped ? b.body->GetPosition() - b.preStepPosition : b2Vec2(0, 0);
        b.stepped = true;
        b.preStepPosition = b.body->GetPosition();
        b.preStepAngle = b.body->GetAngle();
        ZeroFrozenVelocity(b);
    }
    // 8 velocity and 3 position iterations.
    world_->Step(dt, 8, 3);
    queryPosesStale_ = true;
    ++stepCount_;
    // Writing the poses back calls the transform hook, which would otherwise queue every body just
    // moved by its own step.
    suppressHook_ = true;
    for (auto& b : bodies_) {
        if (!b.alive) continue;
        b2Body* body = b.body;
        auto cons = b.comp->constraints;
        bool fx = HasConstraint(cons, RigidbodyConstraints2D::FreezePositionX);
        bool fy = HasConstraint(cons, RigidbodyConstraints2D::FreezePositionY);
        // The solver can still push a body along a frozen axis while it resolves contacts. That
        // coordinate returns to its value before the step; the other one and the angle keep their
        // result.
        if ((fx || fy) && body->GetType() == b2_dynamicBody) {
            b2Vec2 p = body->GetPosition();
            if (fx) p.x = b.preStepPosition.x;
            if (fy) p.y = b.preStepPosition.y;
            if (p.x != body->GetPosition().x || p.y != body->GetPosition().y)
                body->SetTransform(p, body->GetAngle());
            ZeroFrozenVelocity(b);
        }
        auto& rt = b.comp->runtime();
        // Shifted before static bodies are skipped, so their previous and current poses also stay
        // in line.
        rt.prevPosition = rt.curPosition;
        rt.prevAngle = rt.curAngle;
        rt.curPosition = V(body->GetPosition());
        rt.curAngle = body->GetAngle();
        rt.lastVelocity = V(body->GetLinearVelocity());
        if (body->GetType() == b2_staticBody) continue;
        b2Vec2 p = body->GetPosition();
        bool moved = p.x != b.preStepPosition.x || p.y != b.preStepPosition.y;
        bool turned = body->GetAngle() != b.preStepAngle;
        // A body that did not change leaves its transform untouched.
        if (!moved && !turned) continue;
        Transform& t = b.comp->transform();
        // Physics knows only x and y, so the object's depth is kept.
        if (moved) t.SetPosition({p.x, p.y, t.position().z});
        if (turned) {
            Vec3 e = t.eulerAngles();
            // Only the z angle comes from the body, converted from radians to degrees: pi/2
            // becomes 90.
            t.SetEulerAngles({e.x, e.y, body->GetAngle() * kRad2Deg});
        }
    }
    suppressHook_ = false;
}

void PhysicsWorld::ResetMatrix() {
    for (int i = 0; i < 32; ++i) matrix_[i] = DefaultMask(i);
    FlagAllContacts();
}

// Layers outside 0..31 are ignored, which also keeps the shifts in range. Both rows change
// together so the matrix stays symmetric: ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row
// 5.
void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    // Box2D keeps its filter decision for an existing contact until the contact is flagged.
    FlagAllContacts();
}

// The text describing a problem is dropped here; the caller learns only whether there is a shape.
bool PhysicsWorld::WorldShapeOf(const Collider2D& c, ColliderShape& out) const {
    std::string problem;
    return PhysicsGeometry::TransformShape(
        c.LocalShape(), PhysicsGeometry::WorldAffine(*c.gameObject()), out, problem);
}

// r has to be an element of colliders_, since its slot comes from its address. A collider already
// waiting is not added again.
void PhysicsWorld::Queue(ColliderRec& r) {
    if (r.queued) return;
    r.queued = true;
    dirtyColliders_.push_back({static_cast<int>(&r - colliders_.data()), r.id});
}

// The initialiser runs once, so the system is registered and the transform hook installed a single
// time. Bodies and colliders are added through this function, so the hook is in place before the
// first of them exists.
PhysicsWorld& Sys() {
    static PhysicsWorld* sys = [] {
        static PhysicsWorld s;
        World::Get().AddSystem(&s, FrameModule::Physics);
        Transform::movedHook = &PhysicsWorld::OnMoved;
        return &s;
    }();
    return *sys;
}

}  // namespace Engine::PhysicsImpl

namespace Engine {

using PhysicsImpl::Sys;

// ---- internal entry points -------------------------------------------------

namespace PhysicsInternal {
void AddBody(Rigidbody2D& rb) { Sys().AddBody(rb); }
void RemoveBody(Rigidbody2D& rb) { Sys().RemoveBody(rb); }
void AddCollider(Collider2D& c) { Sys().AddCollider(c); }
void RemoveCollider(Collider2D& c) { Sys().RemoveCollider(c); }
void RefreshCollider(Collider2D& c) { Sys().Refresh(c); }
void Sync() { Sys().Sync(); }

// Searches from the object itself upwards and returns the first registered body. Bodies without a
// slot are passed over, and the search goes on above them.
Rigidbody2D* OwnerBody(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        for (auto& cp : o->components())
            if (auto* rb = ComponentCast<Rigidbody2D>(cp.get()))
                if (rb->runtime().slot >= 0) return rb;
    return nullptr;
}

bool WorldShape(const Collider2D& c, ColliderShape& out) { return Sys().WorldShapeOf(c, out); }
}  // namespace PhysicsInternal

// ---- Physics2D ---------------------------------------------------------------

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Sys().SetIgnore(a, b, ignore); }
// Collides answers true for layers outside 0..31, so such a pair is reported as not ignored.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !Sys().Collides(a, b); }
uint32_t Physics2D::GetLayerCollisionMask(int layer) { return Sys().Mask(layer); }
void Physics2D::ResetLayerCollisionMatrix() { Sys().ResetMatrix(); }
Vec2 Physics2D::gravity() { return Sys().Gravity(); }
void Physics2D::SetGravity(Vec2 g) { Sys().SetGravity(g); }

void Physics2D::Simulate(float step) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(step > 0)) return;
    auto& s = Sys();
    s.BeforePhysics();
    s.PhysicsStep(step);
    s.AfterPhysics();
}

float Physics2D::InterpolationAlpha() {
    // With a fixed step of 0.02, a frame 0.01 after the last step gives 0.5. The clamp holds the
    // result at 1 when a frame runs further ahead.
    double a = (Time::time() - Time::fixedTime()) / Time::kFixedStep;
    return Mathf::Clamp01(static_cast<float>(a));
}

// The nearest registered body decides. If its interpolation is None the plain position is returned
// at once, even when a body higher up interpolates.
Vec3 Physics2D::InterpolatedPosition(const Transform& t, float alpha) {
    for (const GameObject* o = t.gameObject(); o; o = o->parent())
        for (auto& cp : o->components())
            if (auto* rb = ComponentCast<Rigidbody2D>(cp.get()))
                if (rb->runtime().slot >= 0)
                    return rb->interpolation == RigidbodyInterpolation2D::None
                               ? t.position()
                               : rb->InterpolatePoint(t.position(), alpha);
    return t.position();
}

}  // namespace Engine

// Box2D's step reads the wall clock a dozen times for a profile of its phases, which the
// engine never reads: its timer reads nothing here. These take the place of the library's
// own definitions (a shared library calls the executable's; a static one then leaves its
// timer out).
b2Timer::b2Timer() { Reset(); }
// The constructor goes through here too, so on these systems the fields have a defined value from
// the start.
void b2Timer::Reset() {
    // The timer's fields are those of the system Box2D was built for.
#if defined(__linux__) || defined(__APPLE__)
    m_start_sec = 0;
    m_start_usec = 0;
#endif
}
// Every duration Box2D measures with this timer therefore comes out as zero in its profile.
float b2Timer::GetMilliseconds() const { return 0; }
