#pragma once
// The ball mode: a press while it stands on ground reverses gravity, and the ball
// falls to the opposite surface. Holding the input reverses it again at every landing.
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class BallCharacter : public CharacterControlBase {
public:
    BR_COMPONENT(BallCharacter, CharacterControlBase)

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace Bontu::MainGame
