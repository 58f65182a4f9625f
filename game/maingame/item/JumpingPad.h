#pragma once
// A jump pad: launches the character that lands on it by its colour's strength for the
// character's vehicle group and size; a cyan pad also turns gravity over.
#include "game/maingame/item/ItemPadControlBase.h"
#include "game/maingame/item/ItemTypes.h"

namespace Bontu::MainGame {

class JumpingPad : public ItemPadControlBase {
public:
    PAD pad = PAD::YELLOW;

    BR_COMPONENT(JumpingPad, ItemPadControlBase, pad)

protected:
    void OnCharacter(CharacterControlBase& character) override;
};

}  // namespace Bontu::MainGame
