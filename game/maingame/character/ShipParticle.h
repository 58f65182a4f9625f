#pragma once
// The sparks in the ship's exhaust, in the player's colour 1.
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace Bontu::MainGame {

class ShipParticle : public Engine::Component {
public:
    BR_COMPONENT(ShipParticle, Engine::Component)

    void Start() override;

private:
    Engine::Ref<Engine::ParticleSystem> effect;
};

}  // namespace Bontu::MainGame
