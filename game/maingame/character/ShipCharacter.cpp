#include "game/maingame/character/ShipCharacter.h"

#include "engine/core/Time.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/CharacterInput.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ShipCharacter)

void ShipCharacter::Start() {
    CharacterControlBase::Start();
    if (auto* in = characterInput.get()) in->holdingJumpKey = false;
    // Ten times the player's first colour; the exhaust's colour over its life scales it
    // back, so the particles start bright and settle on the player's colour.
    if (auto* p = flyParticle.get()) {
        Engine::Color c = Avatar::ChosenColors().color1;
        p->startColor = {c.r * 10, c.g * 10, c.b * 10, c.a * 10};
    }
}

// The input is read in the fixed step that acts on it, as the cube does.
void ShipCharacter::FixedUpdate() {
    CharacterControlBase::FixedUpdate();
    if (!startGame || !allowControl) return;
    auto* in = characterInput.get();
    if (in) in->ReadStep();
    bool input = in && in->holdingJumpKey;
    Fly(input);
    if (input == beginFly) return;
    beginFly = input;
    if (auto* p = flyParticle.get()) {
        if (input)
            p->Play(true);
        else
            p->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
    }
}

void ShipCharacter::Fly(bool input) {
    float a = (character ? character->current.velocity : 0.0f) * Engine::Time::deltaTime();
    float change = (input ? a : -a) * GravitySign();
    SetYVelocity(YVelocity() + change);
}

}  // namespace Bontu::MainGame
