#pragma once
// The burst shown where a pad or ring launches; its animation removes it at the end.
#include "engine/core/Component.h"

namespace Bontu::MainGame {

class JumpItemEffect : public Engine::Component {
public:
    BR_COMPONENT(JumpItemEffect, Engine::Component)
    void Destroy();
};

}  // namespace Bontu::MainGame
