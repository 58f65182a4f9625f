#pragma once
// What a contact message carries.
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;
    // Points from the other collider toward the receiving one.
    Vec2 normal;
    float separation = 0;
    float normalImpulse = 0;
    float tangentImpulse = 0;
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiving collider
};

// Valid for the duration of the message only.
struct Collision2D {
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // the receiving collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;  // the receiving collider's body, if any
    GameObject* gameObject = nullptr;       // the other collider's object
    Vec2 relativeVelocity;  // velocity of the other body relative to the receiving one
    std::vector<ContactPoint2D> contacts;  // empty in end messages
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace Engine
