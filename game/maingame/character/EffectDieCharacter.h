#pragma once
// Removes the break-apart effect left at game over; its animation calls DestroyEffect
// when it has played.
#include "engine/core/Component.h"

namespace Bontu::MainGame {

class EffectDieCharacter : public Engine::Component {
public:
    BR_COMPONENT(EffectDieCharacter, Engine::Component)

    void DestroyEffect();
};

}  // namespace Bontu::MainGame
