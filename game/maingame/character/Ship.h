#pragma once
// The ship's visible body: tilted with the climb rate and rolled with the input in the
// air, levelled on the ground, blended toward that pose every fixed step; it breaks
// apart at game over.
#include "engine/core/Component.h"
#include "game/maingame/character/GroundCheckControl.h"
#include "game/maingame/character/ModeBodyLinks.h"
#include "game/maingame/character/ShipCharacter.h"

namespace Bontu::MainGame {

class Ship : public Engine::Component {
public:
    BR_COMPONENT(Ship, Engine::Component)

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void OnGrounded(bool ground);
    void GameoverEvent();
    // The roll from the input and the target pose.
    void AngularVelocity();

    // One step of the roll's damped accumulator: the accumulator moves by 0.035 toward
    // the input's side (+1 held, -1 not) and is damped by `damp` raised to
    // `stepLength` x 10; returns the new accumulator.
    static float DampRoll(float offset, float input, float dampMoving, float dampTurning,
                          float stepLength);

    float roll() const { return XRot; }
    Engine::Vec3 targetRotation() const { return _targetRot; }

private:
    // The turning transform: the character's visible body, or this object.
    Engine::Transform& Turning() const;

    Engine::Ref<ShipCharacter> character;
    Engine::Ref<GroundCheckControl> groundCheck;
    bool onGround = false;
    Engine::Ref<Engine::GameObject> objToRotate;
    float rotateSlerpSpeed = 0.15f;
    float xRotationModifier = 4;
    Engine::Vec3 _targetRot{};
    float XRot = 0;
    float OffsetVelocity = 0;
    float dampMoving = 0.3f;
    float dampTurning = 0.5f;
    float dampStopping = 0.1f;

    ModeBodyLinks links_;
};

}  // namespace Bontu::MainGame
