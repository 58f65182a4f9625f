#pragma once
// A skeleton drawn on an interface canvas: one skeleton unit is 100 canvas units (one
// world unit), with the skeleton's origin at the centre of the element's rectangle, so the
// element's scale sizes it. Menus animate it in real time while the game is paused.
#include "engine/render/SkeletonAnimation.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class SkeletonGraphic : public Graphic {
    BR_COMPONENT(SkeletonGraphic, Graphic, skeletonData, initialSkinName, animationName, loop,
                 timeScale, unscaledTime)
public:
    SkeletonGraphic() { raycastTarget = false; }

    Asset<SkeletonData> skeletonData;
    std::string initialSkinName;
    std::string animationName;
    bool loop = true;
    float timeScale = 1;
    bool unscaledTime = true;

    BR_SKELETON_FACE

    // Wears `data` with `skin`, built afresh (the bind pose, no slot colours kept).
    void Initialize(const std::string& data, const std::string& skin);
    void Update() override;
    void Draw(const UIDrawArgs& args) const override;
};

}  // namespace Engine
