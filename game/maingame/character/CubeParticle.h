#pragma once
// The cube's ground dust: emits while the character's underside touches ground and
// stops shortly after it leaves, and for good when the character breaks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace Bontu::MainGame {

enum class EFFECT_CUBE : int { EFFECT_1 = 0, EFFECT_2 = 1 };

class CubeParticle : public Engine::Component {
public:
    EFFECT_CUBE effectCube = EFFECT_CUBE::EFFECT_1;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems;

    BR_COMPONENT(CubeParticle, Engine::Component, particleSystems)

    void Start() override;
    void OnDestroy() override;

    void ChangeEffect();
    int GetIdEffect() const { return effectCube == EFFECT_CUBE::EFFECT_2 ? 1 : 0; }
    Engine::Task ExitGround();
    void EventsConfig_ParticleCubeEvent(bool value);
    Engine::ParticleSystem* current() const { return effect.get(); }

private:
    Engine::Ref<Engine::ParticleSystem> effect;
    int groundHandler_ = 0, gameoverHandler_ = 0;
};

}  // namespace Bontu::MainGame
