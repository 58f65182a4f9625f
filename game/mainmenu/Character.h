#pragma once
// One menu demo character: runs right at the blue speed and acts out its mode in a fixed
// script (jumps on a random beat, rolls, zigzags); it takes no input and keeps no score.
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/config/CharacterType.h"

namespace Bontu::MainMenu {

class Character : public Engine::Component {
public:
    CHARACTER character = CHARACTER::CUBE;
    Engine::Ref<Engine::GameObject> body;
    BR_COMPONENT(Character, Engine::Component, character, body)

    void Start() override;
    void FixedUpdate() override;
    void SetUp();
    void MoveCharacter();
    void OnGround(bool onground);

    bool onGroundNow() const { return onGround; }
    float jumpVelocity() const { return velocity; }
    float waitTime() const { return maxTime; }
    int waveSign() const { return sign; }

private:
    void Jump();
    void PlayAnimation(const std::string& name);
    Engine::Ref<Engine::Rigidbody2D> rb;
    float beginTime = 0;
    float maxTime = 0;
    float velocity = 0;
    bool onGround = false;
    bool onAirRotate = false;
    bool beginRotator = false;
    float timeRotation = 0.44f;
    float currentAngle = 0;
    float beginRotatorTime = 0;
    float currenttime = 0;
    int sign = 0;
    std::string run = "Run";
    std::string jump = "Jump loop";
};

}  // namespace Bontu::MainMenu
