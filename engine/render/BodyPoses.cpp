// Bodies with interpolation are drawn between their last two physics poses, so
// motion stays smooth at display rates above the 50 Hz physics step.
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {

bool InterpolatedBodyPose(const GameObject& obj, Vec3& position, Quat& rotation) {
    auto* rb = obj.GetComponent<Rigidbody2D>();
    if (!rb || rb->interpolation == RigidbodyInterpolation2D::None || !rb->isActiveAndEnabled())
        return false;
    const float alpha = Physics2D::InterpolationAlpha();
    const Transform& t = obj.transform();
    Vec2 p = rb->InterpolatedPosition(alpha);
    position = {p.x, p.y, t.position().z};
    Vec3 e = t.rotation().EulerAngles();
    rotation = Quat::Euler(e.x, e.y, rb->InterpolatedRotation(alpha));
    return true;
}

const bool installed = [] {
    RenderTransforms::SetPoseSource(InterpolatedBodyPose);
    return true;
}();

}  // namespace

}  // namespace Engine
