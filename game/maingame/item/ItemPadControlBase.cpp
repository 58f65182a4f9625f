/*
 * Turns trigger entries and collisions alike into one OnCharacter call, which derived pads
 * override.
 */
#include "game/maingame/item/ItemPadControlBase.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/maingame/portal/PortalMode.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ItemPadControlBase)

void ItemPadControlBase::OnTriggerEnter2D(Engine::Collider2D& other) {
    // Trigger colliders are ignored, so a sensor does not set the pad off.
    if (other.isTrigger) return;
    if (CharacterControlBase* character = PortalCharacter(other)) OnCharacter(*character);
}

void ItemPadControlBase::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (collision.collider) OnTriggerEnter2D(*collision.collider);
}

}  // namespace Bontu::MainGame
