#pragma once
// Sizes its object to a fixed aspect ratio inside its parent, centred: fitting inside the
// parent, or covering all of it (a backdrop that fills any window shape undistorted).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

enum class AspectMode { None, FitInParent, EnvelopeParent };

class AspectRatioFitter : public Component {
    BR_COMPONENT(AspectRatioFitter, Component, aspectMode, aspectRatio)
public:
    AspectMode aspectMode = AspectMode::EnvelopeParent;
    float aspectRatio = 1;  // width / height

    // The size for a parent of this size.
    Vec2 SizeFor(Vec2 parent) const;
    // Applies the fit for the parent's rectangle; the interface calls it every layout pass.
    void Fit(const Rect& parent);
};

}  // namespace Engine
