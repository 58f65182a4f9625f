#include "game/maingame/level/TransitionTrigger.h"

#include "engine/physics/Collider2D.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::TransitionTrigger)

void TransitionTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    // Only a character switches the mode: the moving floor and ceiling bands sweep over
    // the trigger long before the character reaches it.
    if (!other.gameObject()->GetComponentInParent<CharacterControlBase>()) return;
    Config::EventsConfig::ChangeMode(mode);
}

}  // namespace Bontu::MainGame
