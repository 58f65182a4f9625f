#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace Engine {

Transform* Transform::parent() const {
    auto* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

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
    auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {v.x * inv(localScale_.x), v.y * inv(localScale_.y), v.z * inv(localScale_.z)};
}

Vec3 Transform::position() const {
    auto* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    auto* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    auto* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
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
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

}  // namespace Engine
