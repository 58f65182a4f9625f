#pragma once
// Between the physics components and the physics world (no Box2D types here).
#include <cstdint>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine::PhysicsInternal {

void AddBody(Rigidbody2D& rb);
void RemoveBody(Rigidbody2D& rb);
void AddCollider(Collider2D& c);
void RemoveCollider(Collider2D& c);
void RefreshCollider(Collider2D& c);
// Applies pending changes so that the body reflects the latest transforms.
void Sync();
// The enabled body a collider on `obj` belongs to.
Rigidbody2D* OwnerBody(const GameObject& obj);
// The collider's shape in world space; false when it is degenerate.
bool WorldShape(const Collider2D& c, ColliderShape& out);

// Steps taken through Box2D's fixture and body lists, for tests of how the cost of
// building and tearing down a level grows with its size.
struct Counters {
    uint64_t fixtureSteps = 0;
    uint64_t bodySteps = 0;
};
inline Counters counters;

}  // namespace Engine::PhysicsInternal
