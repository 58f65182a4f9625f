#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

// World positions stay within ±kMaxCoordinate on each axis, where a float still resolves
// a hundredth of a unit: templates refuse positions beyond it, physics leaves out shapes
// that reach past it.
constexpr float kMaxCoordinate = 100000.0f;
inline bool WithinWorld(Vec3 p) {
    return p.x >= -kMaxCoordinate && p.x <= kMaxCoordinate && p.y >= -kMaxCoordinate &&
           p.y <= kMaxCoordinate && p.z >= -kMaxCoordinate && p.z <= kMaxCoordinate;
}

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        Touch();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    // Product of the scales up the chain (exact without rotations).
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
    void Translate(Vec3 d, Space space = Space::Self);
    void Rotate(Vec3 eulerDeg, Space space = Space::Self);

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;
    // Increases whenever this transform or one above it is moved by code.
    uint64_t version() const;
    // Called after any transform is changed by code (the physics layer uses it to find
    // moved bodies and colliders); empty by default.
    static inline void (*movedHook)(Transform&) = nullptr;

private:
    void Touch() {
        ++ownVersion_;
        if (movedHook) movedHook(*this);
    }
    GameObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t ownVersion_ = 0;
};

}  // namespace Engine
