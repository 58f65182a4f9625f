#pragma once
// The ball's ground dust: the same two effects and rules as the cube's.
#include "game/maingame/character/CubeParticle.h"

namespace Bontu::MainGame {

class BallParticle : public CubeParticle {
public:
    BR_COMPONENT(BallParticle, CubeParticle)
};

}  // namespace Bontu::MainGame
