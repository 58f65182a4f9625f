/*
 * Removes the effect's own game object when its animation raises the Destroy event, so no timer is
 * kept here.
 */
#include "game/maingame/item/ItemCoinEffect.h"

#include "engine/core/World.h"
#include "engine/render/AnimationEvents.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ItemCoinEffect)
BR_ANIMATION_EVENT(Bontu::MainGame::ItemCoinEffect, Destroy)

void ItemCoinEffect::Destroy() { Engine::Destroy(gameObject()); }

}  // namespace Bontu::MainGame
