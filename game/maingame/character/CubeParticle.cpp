/*
 * Switches one chosen particle system on and off with the particle ground event, which
 * GroundCheckControl raises from its underside ray. Start subscribes, then picks and tints the
 * system; handlers reach it through effect, so a missing one is skipped.
 */
#include "game/maingame/character/CubeParticle.h"

#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/Avatar.h"

BR_REGISTER_COMPONENT(Bontu::MainGame::CubeParticle)

namespace Bontu::MainGame {

using Config::EventsConfig;

void CubeParticle::Start() {
    effectCube = EFFECT_CUBE::EFFECT_1;
    groundHandler_ =
        EventsConfig::AddParticleGroundEvent([this](bool v) { EventsConfig_ParticleCubeEvent(v); });
    // A broken character raises no dust, whatever the sensor last said.
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] {
        if (auto* e = effect.get()) e->SetEmissionEnabled(false);
    });
    ChangeEffect();
}

void CubeParticle::OnDestroy() {
    EventsConfig::RemoveParticleGroundEvent(groundHandler_);
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
}

void CubeParticle::ChangeEffect() {
    size_t id = static_cast<size_t>(GetIdEffect());
    // An index past the end of the list leaves effect null: with one system, EFFECT_2 gives id 1
    // and no dust.
    effect = id < particleSystems.size() ? particleSystems[id].get() : nullptr;
    if (auto* e = effect.get()) e->startColor = Avatar::ChosenColors().color1;
}

void CubeParticle::EventsConfig_ParticleCubeEvent(bool value) {
    // A ground event can still arrive after game over, so gameOver is tested here as well.
    if (auto* e = effect.get()) e->SetEmissionEnabled(value && !Config::GameConfig::gameOver);
    if (!value) StartCoroutine(ExitGround());
}

Engine::Task CubeParticle::ExitGround() {
    co_await Engine::Wait::Seconds(0.02);
    if (auto* e = effect.get()) e->SetEmissionEnabled(false);
}

}  // namespace Bontu::MainGame
