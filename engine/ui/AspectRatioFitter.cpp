/*
 * Computes the largest size of a given ratio that fits in the parent, or the smallest that covers
 * it, and writes it to the object's own rectangle.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::AspectRatioFitter)

Vec2 AspectRatioFitter::SizeFor(Vec2 parent) const {
    if (!(aspectRatio > 0) || parent.x <= 0 || parent.y <= 0) return parent;
    // Width from the height, then scaled so that it fits or covers.
    Vec2 byHeight{parent.y * aspectRatio, parent.y};
    // For ratio 2 in a 100 x 100 parent, k is 0.5: covering keeps 200 x 100, fitting gives 100 x
    // 50.
    float k = parent.x / byHeight.x;
    float scale = aspectMode == AspectMode::EnvelopeParent ? std::max(1.0f, k) : std::min(1.0f, k);
    return byHeight * scale;
}

void AspectRatioFitter::Fit(const Rect& parent) {
    if (aspectMode == AspectMode::None) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = SizeFor({parent.width, parent.height});
}

}  // namespace Engine
