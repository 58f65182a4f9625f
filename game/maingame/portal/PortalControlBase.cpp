/*
 * Finds the character behind a contact and runs the portal's change on it, with a flag that blocks
 * further entries until a game over clears it.
 */
#include "game/maingame/portal/PortalControlBase.h"

#include "engine/physics/Collider2D.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::PortalControlBase)

CharacterControlBase* PortalCharacter(Engine::Collider2D& other) {
    Engine::GameObject* o = other.gameObject();
    return o ? o->GetComponentInParent<CharacterControlBase>(true) : nullptr;
}

void PortalControlBase::Start() {
    gameoverHandler_ = Config::EventsConfig::AddGameoverEvent([this] { trigger = false; });
}

// The handler captures this portal, so it must not outlive it.
void PortalControlBase::OnDestroy() { Config::EventsConfig::RemoveGameoverEvent(gameoverHandler_); }

void PortalControlBase::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!Fires() || trigger) return;
    CharacterControlBase* character = PortalCharacter(other);
    if (!character) return;
    // Set before Apply, so an entry raised during the change cannot start it again.
    trigger = true;
    Apply(*character);
    PortalSignal::fired.Invoke(Kind());
}

}  // namespace Bontu::MainGame
