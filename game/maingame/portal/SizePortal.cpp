/*
 * Sets the entering character's size from the two configured values, then refreshes its direction
 * even when there was nothing to resize.
 */
#include "game/maingame/portal/SizePortal.h"

#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::SizePortal)

void SizePortal::Apply(CharacterControlBase& character) {
    if (character.character)
        character.character->SetSize(portalMode == PORTALMODE::IN ? mini : normal);
    character.SetDirection();
}

}  // namespace Bontu::MainGame
