/*
 * Turns a floor collision into a landing: the Character is looked up from the collider that hit,
 * then the ground particle event and the character's ground state are set.
 */
#include "game/mainmenu/GroundCheck.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/config/EventsConfig.h"
#include "game/mainmenu/Character.h"

namespace Bontu::MainMenu {

BR_REGISTER_COMPONENT(Bontu::MainMenu::GroundCheck)

void GroundCheck::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    auto* other = collision.collider ? collision.collider->gameObject() : nullptr;
    auto* character = other ? other->GetComponentInParent<Character>() : nullptr;
    // Leaving here keeps a collision without a collider, or with something other than a demo
    // character, from raising the particle event.
    if (!character) return;
    Config::EventsConfig::ParticleGround(true);
    character->OnGround(true);
}

}  // namespace Bontu::MainMenu
