#pragma once
// Where a panel that slides down into view starts: `heightScreen` above the centre, or
// above the top of a taller canvas (a tall phone's).
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace Bontu::GameUI {

inline float SlideHeight(const Engine::Component& panel, float heightScreen) {
    const auto* canvas = panel.GetComponentInParent<Engine::Canvas>(true);
    return canvas ? std::max(heightScreen, canvas->size().y) : heightScreen;
}

}  // namespace Bontu::GameUI
