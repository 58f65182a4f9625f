#pragma once
// The line the wave draws behind it: a trail in the player's first colour that fades
// out over its life, so the zigzag just flown stays readable across half the screen.
#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"

namespace Bontu::MainGame {

class WaveTrail : public Engine::Component {
public:
    Engine::Ref<Engine::TrailRenderer> trail;
    // Opacity at the wave and at the trail's far end.
    float headAlpha = 1;
    float tailAlpha = 0;

    BR_COMPONENT(WaveTrail, Engine::Component, trail, headAlpha, tailAlpha)

    void Start() override;
};

}  // namespace Bontu::MainGame
