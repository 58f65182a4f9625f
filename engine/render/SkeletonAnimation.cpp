/*
 * Builds a skeleton on demand, then poses and draws it. Awake, Update, Draw and the accessors all
 * go through Ensure, so whichever runs first does the building. Update advances the animation and
 * applies it; Draw only submits the current pose.
 */
#include "engine/render/SkeletonAnimation.h"

#include "engine/core/Time.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::SkeletonAnimation)

void SkeletonPlayer::Ensure(const Asset<SkeletonData>& data, const std::string& skin,
                            const std::string& animation, bool loop) {
    if (built_ && builtFrom_ == data.path) return;
    // Set before the data is checked, so missing data is not tried again until the path changes or
    // Invalidate runs.
    built_ = true;
    builtFrom_ = data.path;
    data_ = data.shared();
    skeleton_.reset();
    state_ = AnimationState();
    if (!data_) return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_.Bind(data_.get());
    if (!skin.empty()) skeleton_->SetSkin(skin);
    if (!animation.empty()) state_.SetAnimation(0, animation, loop);
    state_.Apply(*skeleton_);
}

void SkeletonPlayer::Advance(float dt) {
    if (!skeleton_) return;
    state_.Update(dt);
    state_.Apply(*skeleton_);
}

void SkeletonAnimation::Update() {
    Ensure();
    player_.Advance(Time::deltaTime() * timeScale);
}

void SkeletonAnimation::Draw(const RenderView& view) {
    if (!meshRendererEnabled) return;
    Ensure();
    if (!player_.valid()) return;
    Mat34 m = view.worldToScreen * RenderTransforms::Drawn(gameObject());
    player_.skeleton()->Draw(m, Key(view), color, &view.viewport);
}

}  // namespace Engine
