#include "game/maingame/character/CubeCharacter.h"

#include "engine/core/Time.h"
#include "game/maingame/character/CharacterInput.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::CubeCharacter)

void CubeCharacter::Start() {
    CharacterControlBase::Start();
    if (auto* in = characterInput.get()) in->holdingJumpKey = false;
    rotationHandler_ =
        AddOnRotate([this](bool rot, float v) { EventsConfig_RotationEvent(rot, v); });
}

void CubeCharacter::OnDestroy() {
    CharacterControlBase::OnDestroy();
    RemoveOnRotate(rotationHandler_);
}

// The jump is decided in the fixed step that reads the input, so a press acts on the
// first fixed step at or after it whatever the frame length.
void CubeCharacter::FixedUpdate() {
    CharacterControlBase::FixedUpdate();
    if (auto* in = characterInput.get()) in->ReadStep();
    if (startGame && allowControl) {
        GetOutGround();
        Jumping();
    }
    upVector = GetNormalVect();
}

bool CubeCharacter::GetInput() const {
    auto* in = characterInput.get();
    return in && (in->holdingJumpKey || in->pressJumpKey);
}

void CubeCharacter::GetOutGround() {
    double now = Engine::Time::time();
    if (GetInput() && groundCheck) beginTime = now;
    if (grounded)
        onjump = false;
    else
        slide = now - beginTime < 0.3;
}

void CubeCharacter::Jumping() {
    auto* in = characterInput.get();
    if (!in) return;
    if (!(in->holdingJumpKey || in->pressJumpKey || in->JumpInputOnTime())) return;
    lockRotation = false;
    // A ring the cube is in takes the press, on the ground as in the air.
    if (!grounded || ringsAround > 0) return;
    in->holdingJumpKey = false;
    grounded = false;
    Jump(character ? character->current.velocity : 0.0f);
}

void CubeCharacter::EventsConfig_RotationEvent(bool rot, float v) {
    if (rot) {
        slide = false;
        onjump = true;
        beginTime = -100000;
        if (auto* in = characterInput.get()) in->ResetJumpInputTime();
        grounded = false;
    }
    if (v == 0) onjump = false;
}

}  // namespace Bontu::MainGame
