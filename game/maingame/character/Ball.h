#pragma once
// The ball's visible body: one full roll every 0.8 seconds, clockwise under normal
// gravity, on the ground and in the air alike; its particles; the break-apart at game
// over.
#include "engine/core/Component.h"
#include "game/maingame/character/BallCharacter.h"
#include "game/maingame/character/GroundCheckControl.h"

namespace Bontu::MainGame {

class Ball : public Engine::Component {
public:
    BR_COMPONENT(Ball, Engine::Component)

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void OnGroundedChanged(bool grounded);
    void GameoverEvent();
    // Degrees turned after `timetam` seconds: anglemax per `totalmaxtime`, counter-
    // clockwise under reversed gravity (gravity below 0), clockwise otherwise.
    static float GetRotationAngle(float anglemax, float timetam, float totalmaxtime, float gravity);

private:
    Engine::Transform& Turning() const;
    float Gravity() const;
    // Starts the roll again from the body's present angle.
    void Anchor();

    Engine::Ref<BallCharacter> character;
    Engine::Ref<GroundCheckControl> groundCheck;
    float currentAngle = 0;
    float angleMax = 0;
    double beginAngleTime = 0;
    float totalmaxtime = 0.8f;
    Engine::Ref<Engine::GameObject> particleJump;
    Engine::Ref<Engine::GameObject> particleBall;

    // Roll direction at the last anchor: a gravity reversal re-anchors the roll too, so
    // the direction changes without a jump in angle.
    bool anchoredReversed_ = false;
    int groundedHandler_ = 0, gameoverHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
