/*
 * Starts a dash on the entering character, using the pointer's own rotation and type.
 */
#include "game/maingame/item/PointerControl.h"

#include "engine/physics/Collider2D.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/portal/PortalMode.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::PointerControl)

void PointerControl::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.isTrigger) return;
    CharacterControlBase* character = PortalCharacter(other);
    // Waves are left out before the type check, so they never cause the warning.
    if (!character || character->characterType == Config::CHARACTER::WAVE) return;
    if (pointerType != POINTER::GREEN && pointerType != POINTER::MAGENTA) {
        WarnItemOnce("pointer of unknown type " + std::to_string(static_cast<int>(pointerType)) +
                     ": it does nothing");
        return;
    }
    float angle = transform().eulerAngles().z;
    // Maps the angle to a signed one: 330 becomes -30, while 180 stays 180.
    if (angle > 180) angle -= 360;
    StartCoroutine(character->StartPointer(angle, pointerType == POINTER::MAGENTA));
}

}  // namespace Bontu::MainGame
