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
        Touch(Change::Position);
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        Touch(Change::Rotation);
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch(Change::Scale);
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
    // Called after any transform is changed by code, saying whether its scale was set (the
    // physics layer uses it to find moved bodies and colliders); empty by default.
    static inline void (*movedHook)(Transform&, bool scaled) = nullptr;
    // Forgets the world pose worked out for this transform and the ones below it, after a
    // change of parent that moved nothing by code.
    void Restamp() { stamp_ = turnStamp_ = ++lastStamp_; }

private:
    enum class Change { Position, Rotation, Scale };
    void Touch(Change change) {
        ++ownVersion_;
        stamp_ = ++lastStamp_;
        if (change != Change::Position) turnStamp_ = stamp_;
        if (movedHook) movedHook(*this, change == Change::Scale);
    }
    // The newest stamp on the chain up to the root: a world pose worked out under the same
    // parent and the same chain stamp is still right. The turn stamps leave out moves,
    // which change no world rotation.
    uint64_t ChainStamp() const;
    uint64_t ChainTurnStamp() const;
    GameObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t ownVersion_ = 0;
    uint64_t stamp_ = 0;      // from lastStamp_ at this transform's last change
    uint64_t turnStamp_ = 0;  // the same, at its last change other than a move
    static inline uint64_t lastStamp_ = 0;
    // World position and rotation as last worked out, for the chain stamp and parent they
    // were worked out under.
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable uint64_t positionStamp_ = ~0ull, rotationStamp_ = ~0ull;
    mutable const Transform *positionParent_ = nullptr, *rotationParent_ = nullptr;
};

}  // namespace Engine
