#pragma once
// The ship mode: no gravity of its own; every fixed step it speeds its climb while the
// input is held and its dive otherwise, and plays its exhaust while the input is held.
#include "engine/render/ParticleSystem.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class ShipCharacter : public CharacterControlBase {
public:
    Engine::Ref<Engine::ParticleSystem> flyParticle;

    BR_COMPONENT(ShipCharacter, CharacterControlBase, flyParticle)

    void Start() override;
    void FixedUpdate() override;

    // Changes the vertical velocity by the group's `velocity` (an acceleration) over one
    // step: up the screen while `input` is held, down otherwise, mirrored under reversed
    // gravity.
    void Fly(bool input);

private:
    bool beginFly = false;
};

}  // namespace Bontu::MainGame
