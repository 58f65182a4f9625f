// The rigid body component's own operations; the world behind it is in PhysicsWorld.h.
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"

BR_REGISTER_COMPONENT(Engine::Rigidbody2D)

namespace Engine {

void Rigidbody2D::OnEnable() { PhysicsInternal::AddBody(*this); }
void Rigidbody2D::OnDisable() { PhysicsInternal::RemoveBody(*this); }

// While there is no body, the getters return what the setters stored, so a velocity set then still
// reads back.
Vec2 Rigidbody2D::velocity() const {
    if (!rt_.body) return rt_.pendingVelocity;
    b2Vec2 v = rt_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // NaN or infinity is dropped before it can reach Box2D, leaving the old velocity in place.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    // Frozen axes are zeroed before the branch, so the pending and the live value both obey them:
    // with FreezePositionY, (3, 5) is stored as (3, 0).
    if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    if (!rt_.body) {
        rt_.pendingVelocity = v;
        return;
    }
    rt_.body->SetLinearVelocity({v.x, v.y});
    // Box2D wakes a body by itself only for a nonzero velocity; this wakes it for zero too.
    rt_.body->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians, while the pending value stays in degrees, so only the live value is
    // converted.
    return rt_.body ? rt_.body->GetAngularVelocity() * kRad2Deg : rt_.pendingAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float w) {
    if (!std::isfinite(w)) return;
    if (HasConstraint(constraints, RigidbodyConstraints2D::FreezeRotation)) w = 0;
    if (!rt_.body) {
        rt_.pendingAngularVelocity = w;
        return;
    }
    rt_.body->SetAngularVelocity(w * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
    if (rt_.body) {
        PhysicsInternal::Sync();
        b2Vec2 p = rt_.body->GetPosition();
        return {p.x, p.y};
    }
    return gameObject() ? transform().position().xy() : Vec2{};
}

float Rigidbody2D::rotation() const {
    if (rt_.body) {
        PhysicsInternal::Sync();
        return rt_.body->GetAngle() * kRad2Deg;
    }
    return gameObject() ? transform().eulerAngles().z : 0.0f;
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
    // Without a body the push is lost, not kept for later as a velocity is.
    if (!rt_.body || !std::isfinite(f.x) || !std::isfinite(f.y)) return;
    if (mode == ForceMode2D::Impulse)
        rt_.body->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else
        rt_.body->ApplyForceToCenter({f.x, f.y}, true);
}

Vec2 Rigidbody2D::InterpolatedPosition(float alpha) const {
    if (!rt_.body) return gameObject() ? transform().position().xy() : Vec2{};
    alpha = Mathf::Clamp01(alpha);
    switch (interpolation) {
        case RigidbodyInterpolation2D::Interpolate:
            return Vec2::Lerp(rt_.prevPosition, rt_.curPosition, alpha);
        case RigidbodyInterpolation2D::Extrapolate:
            // The last pose is moved on by the time since its step: 4 units per second at alpha
            // 0.5 adds 2 * kFixedStep units.
            return rt_.curPosition + rt_.lastVelocity * (alpha * Time::kFixedStep);
        default:
            return rt_.curPosition;
    }
}

float Rigidbody2D::InterpolatedRotation(float alpha) const {
    if (!rt_.body) return gameObject() ? transform().eulerAngles().z : 0.0f;
    alpha = Mathf::Clamp01(alpha);
    switch (interpolation) {
        case RigidbodyInterpolation2D::Interpolate:
            // Angles are blended as plain numbers with no wrap at a full turn: from 3.0 to 3.4
            // radians, alpha 0.5 gives 3.2.
            return (rt_.prevAngle + (rt_.curAngle - rt_.prevAngle) * alpha) * kRad2Deg;
        case RigidbodyInterpolation2D::Extrapolate:
            return (rt_.curAngle + rt_.body->GetAngularVelocity() * alpha * Time::kFixedStep) *
                   kRad2Deg;
        default:
            return rt_.curAngle * kRad2Deg;
    }
}

// Carries a point from the last physics pose to the drawn one: its offset from curPosition is
// turned, then added to the drawn position. With curPosition (1, 0), drawn position (3, 0) and a
// quarter turn, (2, 0) becomes (3, 1). z passes through.
Vec3 Rigidbody2D::InterpolatePoint(Vec3 p, float alpha) const {
    if (!rt_.body || interpolation == RigidbodyInterpolation2D::None) return p;
    Vec2 to = InterpolatedPosition(alpha);
    // Only the difference from curAngle is applied, because the point already includes that
    // rotation.
    float turn = InterpolatedRotation(alpha) * kDeg2Rad - rt_.curAngle;
    Vec2 rel = p.xy() - rt_.curPosition;
    float c = std::cos(turn), s = std::sin(turn);
    Vec2 moved{to.x + c * rel.x - s * rel.y, to.y + s * rel.x + c * rel.y};
    return {moved.x, moved.y, p.z};
}

}  // namespace Engine
