#pragma once
// A 2D rigid body on the object: its colliders (on the object and below it, down to
// the next body) move with it under gravity, contacts and its velocity.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace Engine {

enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
    return static_cast<RigidbodyConstraints2D>(~static_cast<int>(a) & 7);
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D c) {
    return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

// None: drawn at the last physics pose. Interpolate: drawn between the last two poses.
// Extrapolate: drawn ahead of the last pose along the velocity.
enum class RigidbodyInterpolation2D : int { None = 0, Interpolate = 1, Extrapolate = 2 };

// Discrete, or continuous against other moving bodies (static geometry is always swept).
enum class CollisionDetectionMode2D : int { Discrete = 0, Continuous = 1 };

enum class ForceMode2D : int { Force = 0, Impulse = 1 };

namespace PhysicsDetail {
// Runtime state that a copied component must not share: copies start empty.
struct BodyRuntime {
    int slot = -1;
    b2Body* body = nullptr;
    Vec2 pendingVelocity{};
    float pendingAngularVelocity = 0;
    Vec2 prevPosition{}, curPosition{};
    float prevAngle = 0, curAngle = 0;  // radians
    Vec2 lastVelocity{};
    BodyRuntime() = default;
    BodyRuntime(const BodyRuntime&) {}
    BodyRuntime& operator=(const BodyRuntime&) { return *this; }
};
}  // namespace PhysicsDetail

class Rigidbody2D : public Component {
    BR_COMPONENT(Rigidbody2D, Component, bodyType, gravityScale, constraints, mass, drag,
                 angularDrag, interpolation, collisionDetection)
public:
    // Template fields; changes take effect at the next physics step.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;
    CollisionDetectionMode2D collisionDetection = CollisionDetectionMode2D::Discrete;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // The body's pose as the physics world holds it.
    Vec2 position() const;
    float rotation() const;  // degrees
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }

    // The pose to draw, given the fraction (0..1) of the fixed step elapsed since the
    // last physics step (Physics2D::InterpolationAlpha()). Without interpolation this is
    // the last physics pose.
    Vec2 InterpolatedPosition(float alpha) const;
    float InterpolatedRotation(float alpha) const;  // degrees
    // Where a world point that moves with this body is to be drawn.
    Vec3 InterpolatePoint(Vec3 worldPoint, float alpha) const;

    void OnEnable() override;
    void OnDisable() override;

    PhysicsDetail::BodyRuntime& runtime() { return rt_; }
    const PhysicsDetail::BodyRuntime& runtime() const { return rt_; }

private:
    PhysicsDetail::BodyRuntime rt_;
};

}  // namespace Engine
