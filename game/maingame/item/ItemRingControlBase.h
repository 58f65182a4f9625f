#pragma once
// The base of the jump rings: while a character is inside, a jump pressed within the
// press buffer launches it, once per pass.
#include "game/maingame/item/FlipControl.h"
#include "game/maingame/item/ItemTypes.h"

namespace Bontu::MainGame {

class CharacterControlBase;

class ItemRingControlBase : public FlipControl {
public:
    RING ring = RING::YELLOW;
    bool onJump = false;

    BR_COMPONENT(ItemRingControlBase, FlipControl, ring)

    void OnTriggerStay2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

protected:
    // Applies the flip and the launch; called once the press is taken.
    virtual void Launch(CharacterControlBase& character);
};

}  // namespace Bontu::MainGame
