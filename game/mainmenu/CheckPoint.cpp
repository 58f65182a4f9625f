/*
 * Keeps the demo going from its far end. Start finds the CharacterControl to ask for characters,
 * and the trigger then schedules removal of the arriving character and requests the next.
 */
#include "game/mainmenu/CheckPoint.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/mainmenu/Character.h"
#include "game/mainmenu/CharacterControl.h"

namespace Bontu::MainMenu {

BR_REGISTER_COMPONENT(Bontu::MainMenu::CheckPoint)

void CheckPoint::Start() {
    // A spawn point among the parents wins over one found by searching the world.
    characterControl = GetComponentInParent<CharacterControl>();
    // The end trigger may sit beside the spawn point rather than under it.
    if (!characterControl)
        for (auto* c : Engine::World::Get().FindObjectsOfType<CharacterControl>()) {
            characterControl = c;
            break;
        }
}

void CheckPoint::OnTriggerEnter2D(Engine::Collider2D& other) {
    auto* character = other.gameObject()->GetComponentInParent<Character>();
    // Other objects may enter the trigger; without a Character on them or a parent they are
    // ignored.
    if (!character) return;
    // The delay lets the old character run on for 1.5 seconds while its successor is already
    // starting.
    Engine::Destroy(character->gameObject(), 1.5f);
    if (auto* control = characterControl.get()) control->CreateCharacter();
}

}  // namespace Bontu::MainMenu
