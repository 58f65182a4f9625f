#include "game/maingame/character/RobotCharacter.h"

#include "engine/core/Time.h"
#include "game/maingame/character/CharacterInput.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::RobotCharacter)

void RobotCharacter::Start() {
    CharacterControlBase::Start();
    if (auto* in = characterInput.get()) {
        in->holdingJumpKey = false;
        pressHandler_ = in->AddPressKeyEvent([this](bool p) { PressKeyEvent(p); });
        registered_ = true;
    }
}

void RobotCharacter::OnDestroy() {
    CharacterControlBase::OnDestroy();
    if (auto* in = characterInput.get(); in && registered_) in->RemovePressKeyEvent(pressHandler_);
    registered_ = false;
}

void RobotCharacter::PressKeyEvent(bool press) {
    if (!press) pressKey = false;
}

void RobotCharacter::ShowFire(bool show) {
    if (auto* f = fireBoost.get(); f && f->activeSelf() != show) f->SetActive(show);
}

// Decided in the fixed step that reads the input, like the cube's jump, so the boost
// lasts the same whatever the frame length.
void RobotCharacter::FixedUpdate() {
    CharacterControlBase::FixedUpdate();
    if (auto* in = characterInput.get()) in->ReadStep();
    if (startGame && allowControl) Boost();
}

void RobotCharacter::Boost() {
    auto* in = characterInput.get();
    bool held = in && in->holdingJumpKey;
    if (!((jumping || grounded) && !pressKey && held)) {
        ShowFire(false);
        jumping = false;
        beginJumping = false;
        return;
    }
    double now = Engine::Time::fixedTime();
    if (!beginJumping) {
        jumping = true;
        beginJumping = true;
        boosted_ = false;
        beginTime = now;
        ShowFire(true);
        return;
    }
    currentTime = static_cast<float>(now - beginTime);
    float v = character ? character->current.velocity : 0.0f;
    // One press is one jump in the level's jump count, however long the boost holds.
    if (!boosted_)
        Jump(v);
    else
        SetYVelocity(GravitySign() * v);
    boosted_ = true;
    if (currentTime >= maxTime) {
        pressKey = true;
        jumping = false;
        beginJumping = false;
    }
}

}  // namespace Bontu::MainGame
