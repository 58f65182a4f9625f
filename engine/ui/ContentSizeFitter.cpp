#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::ContentSizeFitter)

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained))
        return;
    // Measured without the fitter's own size: a layout group or text decides.
    Vec2 p = PreferredSizeOf(*rt);
    if (horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(0, p.x);
    if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, p.y);
}

}  // namespace Engine
