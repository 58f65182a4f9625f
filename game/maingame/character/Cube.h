#pragma once
// The cube's visible body: half a turn per jump, a quarter turn off an edge, a spin
// during a pointer dash, settling onto the face that matches the ground's slope on
// landing, the idle animation, the cube's particles and the break-apart at game over.
#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/maingame/character/CubeCharacter.h"
#include "game/maingame/character/GroundCheckControl.h"

namespace Bontu::MainGame {

class Cube : public Engine::Component {
public:
    BR_COMPONENT(Cube, Engine::Component)

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetAnim(const std::string& animName);
    void setGocQuay(float z);
    static int GetRightAngle(float angle);
    float GetRotation(float anglemax, float currenttime, float totalmaxtime) const;

    void OnRotationEvent(bool rot, float velocity);
    void GroundCheck_OnGroundedChanged(bool grounded);
    void GroundedPaddingChanged(bool grounded, const Engine::RaycastHit2D& hit);
    void EventsConfig_GameoverEvent();

    void UpdateOnAir();
    void UpdateFallDown();
    void RotateRight();
    void BeginRotateOnGround(Engine::Vec2 up);

    // The turning transform: the character's visible body, or this object.
    Engine::Transform& Turning() const;
    // The body's z angle in [0, 360).
    float BodyAngle() const;

    bool airRotating() const { return onAirRotate; }
    bool fallRotating() const { return beginFalldown; }
    bool settling() const { return onGroundRotation; }
    float groundAngle() const { return localGroundAngle; }
    float airTurnTime() const { return timeRotation; }

private:
    bool Reversed() const;

    Engine::Ref<CubeCharacter> character;
    Engine::Ref<GroundCheckControl> groundCheck;
    bool onAirRotate = false;
    float beginRotatorAngle = 0;
    double beginRotatorTime = 0;
    float anglemax = 0;
    float currenttime = 0;
    float totalmaxtime = 0;
    float beginFallAngle = 0;
    double beginFallDownTime = 0;
    bool beginFalldown = false;
    float localGroundAngle = 0;
    bool onGroundRotation = false;
    bool beginRotator = false;
    bool onGround = false;
    float timeRotation = 0;
    float speed_Roll_Infinite = 30;
    Engine::Ref<Engine::GameObject> particleCube;
    Engine::Ref<Engine::GameObject> particleJump;
    float countDown = 0;
    float timeCount = 1;
    Engine::Ref<Engine::SkeletonAnimation> skeleton;
    float rotationFrame = 0.020754717f;
    double onTimeRot = 0;
    float time = 0.057f;
    bool rightAngle = false;

    int rotateHandler_ = 0, groundedHandler_ = 0, paddingHandler_ = 0, gameoverHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
