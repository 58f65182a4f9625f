#pragma once
// Sizes its object to what it holds: the preferred size of its layout group or text.
#include "engine/core/Component.h"

namespace Engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
    BR_COMPONENT(ContentSizeFitter, Component, horizontalFit, verticalFit)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    // Applies the fit now; the interface calls it every layout pass.
    void Fit();
};

}  // namespace Engine
