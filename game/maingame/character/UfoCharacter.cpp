#include "game/maingame/character/UfoCharacter.h"

#include "game/maingame/character/CharacterInput.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::UfoCharacter)

void UfoCharacter::Start() {
    CharacterControlBase::Start();
    pressKey = false;
    if (auto* in = characterInput.get()) {
        pressHandler_ = in->AddPressKeyEvent([this](bool press) { PressKeyEvent(press); });
        registered_ = true;
    }
}

void UfoCharacter::OnDestroy() {
    CharacterControlBase::OnDestroy();
    if (!registered_) return;
    if (auto* in = characterInput.get()) in->RemovePressKeyEvent(pressHandler_);
    registered_ = false;
}

void UfoCharacter::PressKeyEvent(bool press) { pressKey = press; }

// The press is turned into a jump in the fixed step that reads it, as the cube's jump
// is, so a press acts on the first fixed step at or after it whatever the frame length.
void UfoCharacter::FixedUpdate() {
    CharacterControlBase::FixedUpdate();
    if (auto* in = characterInput.get()) in->ReadStep();
    if (!startGame || !allowControl || !pressKey) return;
    pressKey = false;
    // A ring the UFO is in takes the press instead of a flap.
    if (ringsAround > 0) return;
    onJump = true;
    Jump(character ? character->current.velocity : 0.0f);
}

}  // namespace Bontu::MainGame
