/*
 * Works out world poses by walking up the parent chain and turns world-space writes into local
 * ones. The local pose is what is stored; world position and rotation are caches, checked on
 * reading against the newest stamp on the chain, so a write never has to visit the children.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

Transform* Transform::parent() const {
    auto* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Each counter only grows, so under unchanged parents a change anywhere on the chain raises the
// sum.
uint64_t Transform::version() const {
    uint64_t v = ownVersion_;
    for (auto* p = parent(); p; p = p->parent()) v += p->ownVersion_;
    return v;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec3 local = localRotation_ * Vec3::Scale(localScale_, p) + localPosition_;
    auto* par = parent();
    return par ? par->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    auto* par = parent();
    Vec3 inParent = par ? par->InverseTransformPoint(p) : p;
    Vec3 v = localRotation_.Inverse() * (inParent - localPosition_);
    // An axis scaled to 0 has no inverse; its coordinate comes back as 0 instead of a division by
    // zero.
    auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {v.x * inv(localScale_.x), v.y * inv(localScale_.y), v.z * inv(localScale_.z)};
}

uint64_t Transform::ChainStamp() const {
    uint64_t s = stamp_;
    for (const GameObject* o = owner_->parent(); o; o = o->parent())
        s = std::max(s, o->transform().stamp_);
    return s;
}

uint64_t Transform::ChainTurnStamp() const {
    uint64_t s = turnStamp_;
    for (const GameObject* o = owner_->parent(); o; o = o->parent())
        s = std::max(s, o->transform().turnStamp_);
    return s;
}

Vec3 Transform::position() const {
    auto* par = parent();
    if (!par) return localPosition_;
    uint64_t stamp = ChainStamp();
    // The parent is compared too: if this transform holds the newest stamp, a different parent can
    // give the same chain stamp.
    if (positionStamp_ != stamp || positionParent_ != par) {
        worldPosition_ = par->TransformPoint(localPosition_);
        positionStamp_ = stamp;
        positionParent_ = par;
    }
    return worldPosition_;
}

void Transform::SetPosition(Vec3 p) {
    auto* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    auto* par = parent();
    if (!par) return localRotation_;
    uint64_t stamp = ChainTurnStamp();
    if (rotationStamp_ != stamp || rotationParent_ != par) {
        worldRotation_ = par->rotation() * localRotation_;
        rotationStamp_ = stamp;
        rotationParent_ = par;
    }
    return worldRotation_;
}

void Transform::SetRotation(Quat q) {
    auto* par = parent();
    SetLocalRotation(par ? par->rotation().Inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    auto* par = parent();
    return par ? Vec3::Scale(par->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vec3 d, Space space) {
    if (space == Space::Self) d = TransformDirection(d);
    SetPosition(position() + d);
}

void Transform::Rotate(Vec3 e, Space space) {
    Quat q = Quat::Euler(e);
    // Self multiplies on the right, turning about the object's own axes; World multiplies on the
    // left, about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

}  // namespace Engine
