#pragma once
// The UFO mode: one jump per press, on the ground and in the air alike; otherwise it
// falls under gravity.
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class UfoCharacter : public CharacterControlBase {
public:
    // A jump has just been made; the body reads and clears it.
    bool onJump = false;

    BR_COMPONENT(UfoCharacter, CharacterControlBase)

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void PressKeyEvent(bool press);

private:
    bool pressKey = false;
    int pressHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
