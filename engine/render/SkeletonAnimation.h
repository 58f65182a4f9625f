#pragma once
// Skeletal animation in the world: SkeletonAnimation draws like every renderer, with a
// mesh-renderer switch that hides it while it keeps animating. The same skeleton on an
// interface canvas is engine/ui/SkeletonGraphic.h.
#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skeleton.h"

namespace Engine {

// What both components share: the data, the posed skeleton and track 0. Runtime
// only: a copied component starts with a fresh player and builds its own.
class SkeletonPlayer {
public:
    SkeletonPlayer() = default;
    SkeletonPlayer(const SkeletonPlayer&) {}
    SkeletonPlayer& operator=(const SkeletonPlayer&) { return *this = SkeletonPlayer(); }
    SkeletonPlayer(SkeletonPlayer&&) = default;
    SkeletonPlayer& operator=(SkeletonPlayer&&) = default;

    // Builds the skeleton from `data` (nothing when it is missing) with a skin and a
    // starting animation (each skipped when empty), unless it is already built from
    // the same path.
    void Ensure(const Asset<SkeletonData>& data, const std::string& skin,
                const std::string& animation, bool loop);
    // The next Ensure builds afresh, even from the same path.
    void Invalidate() { built_ = false; }
    bool valid() const { return skeleton_ != nullptr; }
    Skeleton* skeleton() { return skeleton_.get(); }
    AnimationState& state() { return state_; }
    void Advance(float dt);

private:
    bool built_ = false;
    std::string builtFrom_;
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    AnimationState state_;
};

// The operations game code calls on either component.
#define BR_SKELETON_FACE                                                                      \
    /* The posed skeleton, or nullptr when its data is missing. */                            \
    Skeleton* skeleton() {                                                                    \
        Ensure();                                                                             \
        return player_.skeleton();                                                            \
    }                                                                                         \
    AnimationState& state() {                                                                 \
        Ensure();                                                                             \
        return player_.state();                                                               \
    }                                                                                         \
    bool SetSkin(const std::string& name) { return skeleton() && skeleton()->SetSkin(name); } \
    /* A slot the skeleton lacks is skipped (false). */                                       \
    bool SetSlotColor(const std::string& slot, Color c) {                                     \
        return skeleton() && skeleton()->SetSlotColor(slot, c);                               \
    }                                                                                         \
    void SetAlpha(float a) {                                                                  \
        if (skeleton()) skeleton()->overall.a = a;                                            \
    }                                                                                         \
    float alpha() { return skeleton() ? skeleton()->overall.a : 0.0f; }                       \
    bool SetAnimation(int track, const std::string& name, bool loop) {                        \
        return skeleton() && state().SetAnimation(track, name, loop);                         \
    }                                                                                         \
    void Awake() override { Ensure(); }                                                       \
                                                                                              \
private:                                                                                      \
    void Ensure() { player_.Ensure(skeletonData, initialSkinName, animationName, loop); }     \
    SkeletonPlayer player_;                                                                   \
                                                                                              \
public:

class SkeletonAnimation : public Renderer {
    BR_COMPONENT(SkeletonAnimation, Renderer, skeletonData, initialSkinName, animationName, loop,
                 timeScale, meshRendererEnabled, color)
public:
    Asset<SkeletonData> skeletonData;
    std::string initialSkinName;
    std::string animationName;
    bool loop = true;
    float timeScale = 1;
    bool meshRendererEnabled = true;  // the mesh renderer switch: hidden but still animating
    Color color = Color::White();

    BR_SKELETON_FACE

    void SetMeshRendererEnabled(bool on) { meshRendererEnabled = on; }
    void Update() override;
    void Draw(const RenderView& view) override;
};

}  // namespace Engine
