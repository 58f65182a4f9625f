/*
 * Looks up the particle system on its own object at start and tints it, if there is one.
 */
#include "game/maingame/character/ShipParticle.h"

#include "game/maingame/character/Avatar.h"

BR_REGISTER_COMPONENT(Bontu::MainGame::ShipParticle)

namespace Bontu::MainGame {

void ShipParticle::Start() {
    effect = GetComponent<Engine::ParticleSystem>();
    if (auto* e = effect.get()) e->startColor = Avatar::ChosenColors().color1;
}

}  // namespace Bontu::MainGame
