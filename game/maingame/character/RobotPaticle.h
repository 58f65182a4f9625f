#pragma once
// The robot's ground dust: the cube's rules, driving the one particle system on its
// own object.
#include "game/maingame/character/CubeParticle.h"

namespace Bontu::MainGame {

class RobotPaticle : public CubeParticle {
public:
    BR_COMPONENT(RobotPaticle, CubeParticle)

    void Start() override;
};

}  // namespace Bontu::MainGame
