/*
 * Turns a press on the ground into a launch, leaving the move flag for the visible body to
 * consume.
 */
#include "game/maingame/character/SpiderCharacter.h"

#include "game/maingame/character/CharacterInput.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::SpiderCharacter)

void SpiderCharacter::Start() {
    CharacterControlBase::Start();
    if (auto* in = characterInput.get()) in->pressJumpKey = false;
}

void SpiderCharacter::OnDestroy() { CharacterControlBase::OnDestroy(); }

void SpiderCharacter::FixedUpdate() {
    CharacterControlBase::FixedUpdate();
    auto* in = characterInput.get();
    if (!in) return;
    in->ReadStep();
    if (!allowControl || !in->pressJumpKey || !grounded) return;
    in->pressJumpKey = false;
    move = true;
    // Cleared here so that another press cannot launch until the character is reported grounded
    // again.
    grounded = false;
    changeMove = !changeMove;
    // The jump is made while gravity still has its old direction; the reversal follows.
    Jump(character ? character->current.velocity : 0.0f);
    ChangeGravityDirection();
    SetDirection();
}

}  // namespace Bontu::MainGame
