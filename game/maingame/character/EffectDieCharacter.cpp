/*
 * Exposes DestroyEffect as an animation event, through which a clip destroys the whole game object
 * carrying this component.
 */
#include "game/maingame/character/EffectDieCharacter.h"

#include "engine/core/World.h"
#include "engine/render/AnimationEvents.h"

BR_REGISTER_COMPONENT(Bontu::MainGame::EffectDieCharacter)
BR_ANIMATION_EVENT(Bontu::MainGame::EffectDieCharacter, DestroyEffect)

namespace Bontu::MainGame {

void EffectDieCharacter::DestroyEffect() { Engine::Destroy(gameObject()); }

}  // namespace Bontu::MainGame
