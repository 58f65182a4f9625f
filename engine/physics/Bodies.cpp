// Rigid bodies: Box2D bodies behind the Rigidbody2D components and their settings.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine::PhysicsImpl {

// Ties each Rigidbody2D to a slot in bodies_ and to a Box2D body. Adding creates the body from the
// component's fields and queues the colliders beneath it; removing lets those colliders go first
// and keeps the velocity in the runtime, so a later add carries on with it. A negative slot means
// not added, so a repeated add or remove returns at once. ApplySettings copies changed fields to
// the body and raises massDirty, which RefreshMass clears.
void PhysicsWorld::AddBody(Rigidbody2D& rb) {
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

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    auto& rt = rb.runtime();
    if (rt.slot < 0) return;
    BodyRec& b = bodies_[static_cast<size_t>(rt.slot)];
    // Box2D turns in radians per second and the runtime keeps degrees, so the value is converted
    // here and back again when the body is added.
    if (b.body) {
        rt.pendingVelocity = V(b.body->GetLinearVelocity());
        rt.pendingAngularVelocity = b.body->GetAngularVelocity() * kRad2Deg;
    }
    // The list may name a collider twice, or one that has since gone or changed body. An entry
    // counts only if its id still matches and it still names this slot.
    std::vector<int> members;
    for (Ref2 m : b.members) {
        const ColliderRec* c = Rec(m.slot);
        if (c && c->id == m.id && c->bodySlot == rt.slot) members.push_back(m.slot);
    }
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    for (int s : members) {
        ColliderRec& c = colliders_[static_cast<size_t>(s)];
        // Fixtures go before the body: Box2D frees a body's fixtures with it, which would leave
        // the collider records pointing at freed memory.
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

void PhysicsWorld::ApplySettings(BodyRec& b) {
    Rigidbody2D& c = *b.comp;
    b2Body* body = b.body;
    b2BodyType type = TypeOf(c.bodyType);
    // Box2D recomputes the mass from the fixtures when the type or the rotation lock changes,
    // which drops the mass set from the component, so both changes mark it dirty.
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

void PhysicsWorld::RefreshMass(BodyRec& b) {
    b.massDirty = false;
    // Keeps the field as given, not the clamped value: a mass of 0 is applied as 0.0001 yet
    // compares equal next time and is not applied again.
    b.appliedMass = b.comp->mass;
    if (b.body->GetType() != b2_dynamicBody) return;
    // Starts from the mass the fixtures give, so that inertia scales with the wanted mass:
    // fixtures of mass 2 and inertia 3 with a wanted mass of 4 give inertia 6.
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float m = std::max(1e-4f, std::isfinite(b.comp->mass) ? b.comp->mass : 1.0f);
    if (md.mass > 0) {
        md.I *= m / md.mass;
    } else {
        // With no mass from fixtures there is no inertia to scale, so the body gets that of an
        // even 1 by 1 box, m * (1 + 1) / 12: mass 3 gives 0.5.
        md.center.SetZero();
        md.I = m / 6.0f;
    }
    md.mass = m;
    b.body->SetMassData(&md);
}

// Drops only the frozen parts of the velocity: (3, -2) with X frozen becomes (0, -2). The position
// is left alone.
void PhysicsWorld::ZeroFrozenVelocity(BodyRec& b) {
    auto cons = b.comp->constraints;
    bool fx = HasConstraint(cons, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasConstraint(cons, RigidbodyConstraints2D::FreezePositionY);
    if (!fx && !fy) return;
    b2Vec2 v = b.body->GetLinearVelocity();
    if (fx) v.x = 0;
    if (fy) v.y = 0;
    b.body->SetLinearVelocity(v);
}

}  // namespace Engine::PhysicsImpl
