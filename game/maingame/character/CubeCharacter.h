#pragma once
// The cube mode: jumps when the input is held, pressed or buffered while it stands
// on ground, and keeps the ground normal under it current for the ground sensor.
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class CubeCharacter : public CharacterControlBase {
public:
    bool lockRotation = false;

    BR_COMPONENT(CubeCharacter, CharacterControlBase, lockRotation)

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void EventsConfig_RotationEvent(bool rot, float v);
    void GetOutGround();
    void Jumping();
    bool GetInput() const;

private:
    double beginTime = 0;
    bool slide = false;
    bool onjump = false;
    int rotationHandler_ = 0;
};

}  // namespace Bontu::MainGame
