/*
 * Removes the launch effect's own game object when its animation raises the Destroy event, so no
 * timer is kept here.
 */
#include "game/maingame/item/JumpItemEffect.h"

#include "engine/core/World.h"
#include "engine/render/AnimationEvents.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::JumpItemEffect)
BR_ANIMATION_EVENT(Bontu::MainGame::JumpItemEffect, Destroy)

void JumpItemEffect::Destroy() { Engine::Destroy(gameObject()); }

}  // namespace Bontu::MainGame
