/*
 * Narrows the inherited particle list to a single entry before the cube's start-up runs.
 */
#include "game/maingame/character/RobotPaticle.h"

BR_REGISTER_COMPONENT(Bontu::MainGame::RobotPaticle)

namespace Bontu::MainGame {

void RobotPaticle::Start() {
    particleSystems = {GetComponent<Engine::ParticleSystem>()};
    CubeParticle::Start();
}

}  // namespace Bontu::MainGame
