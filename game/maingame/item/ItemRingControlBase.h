#pragma once
// The base of the jump rings: while a character is inside, a jump pressed within the
// press buffer launches it, once per pass.
#include "engine/core/Ref.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/item/FlipControl.h"
#include "game/maingame/item/ItemTypes.h"

namespace Bontu::MainGame {

class ItemRingControlBase : public FlipControl {
public:
    RING ring = RING::YELLOW;
    bool onJump = false;

    BR_COMPONENT(ItemRingControlBase, FlipControl, ring)

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;
    void OnDestroy() override;

protected:
    // Applies the flip and the launch; called once the press is taken.
    virtual void Launch(CharacterControlBase& character);

private:
    // The character counts this ring in its ringsAround while the ring could launch it.
    void Count(CharacterControlBase* character);
    void Uncount();
    Engine::Ref<CharacterControlBase> counted_;
};

}  // namespace Bontu::MainGame
