#pragma once
// The menus' sub-panels grow into view from their centre with their backdrop fading in,
// and shrink away before they are deactivated.
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Bontu::GameUI::PopPanel {

// Activates `panel`, fades `bg` to 1 over `fade` seconds and scales `frame` to 1 over 0.3 s.
void Show(Engine::GameObject* panel, Engine::Transform* frame, Engine::Graphic* bg,
          float fade = 1.0f);
// Fades `bg` out and scales `frame` to 0 over 0.3 s, then deactivates `panel`.
void Hide(Engine::GameObject* panel, Engine::Transform* frame, Engine::Graphic* bg);
// Hidden at once: inactive, frame at scale 0, backdrop clear.
void Reset(Engine::GameObject* panel, Engine::Transform* frame, Engine::Graphic* bg);

}  // namespace Bontu::GameUI::PopPanel
