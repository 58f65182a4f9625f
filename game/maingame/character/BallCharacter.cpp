#include "game/maingame/character/BallCharacter.h"

#include "game/maingame/character/CharacterInput.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::BallCharacter)

void BallCharacter::Start() {
    CharacterControlBase::Start();
    if (auto* in = characterInput.get()) in->pressJumpKey = false;
}

// Decided in the fixed step that reads the input, like the cube's jump, so a press acts
// on the first fixed step at or after it whatever the frame length. The press is not
// used up, and the ball keeps its upright look.
void BallCharacter::FixedUpdate() {
    CharacterControlBase::FixedUpdate();
    auto* in = characterInput.get();
    if (!in) return;
    in->ReadStep();
    if (startGame && allowControl && in->pressJumpKey && grounded) {
        grounded = false;
        ChangeGravityDirection();
    }
}

}  // namespace Bontu::MainGame
