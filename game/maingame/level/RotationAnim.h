#pragma once
// A level object that spins clockwise about its own z axis by speedRot degrees every
// fixed step while play is on.
#include "engine/core/Component.h"

namespace Bontu::MainGame {

class RotationAnim : public Engine::Component {
public:
    float speedRot = 5;
    bool play = true;

    BR_COMPONENT(RotationAnim, Engine::Component, speedRot, play)

    void FixedUpdate() override;
};

}  // namespace Bontu::MainGame
