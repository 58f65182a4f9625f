#pragma once
// The robot mode: a boosted jump. Held from the ground, the input keeps the vertical
// velocity at the jump velocity for up to 0.17 seconds, so the hop's height follows
// the length of the press; a new boost needs a release and the ground again.
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class RobotCharacter : public CharacterControlBase {
public:
    bool jumping = false;
    Engine::Ref<Engine::GameObject> fireBoost;

    BR_COMPONENT(RobotCharacter, CharacterControlBase, fireBoost)

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void PressKeyEvent(bool press);
    // One step of the boosted jump.
    void Boost();

    float maxBoostTime() const { return maxTime; }

private:
    void ShowFire(bool show);

    bool beginJumping = false;
    bool pressKey = false;
    float currentTime = 0;
    double beginTime = 0;
    float maxTime = 0.17f;

    // The boost has given its jump: later boosted steps hold the velocity without
    // counting another jump.
    bool boosted_ = false;
    int pressHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
