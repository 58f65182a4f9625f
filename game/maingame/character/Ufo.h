#pragma once
// The UFO's visible body: tipped a little after a jump, turned toward the surface it
// touches, its idle animation every second, and the break-apart at game over.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/maingame/character/GroundCheckControl.h"
#include "game/maingame/character/ModeBodyLinks.h"
#include "game/maingame/character/UfoCharacter.h"

namespace Bontu::MainGame {

class Ufo : public Engine::Component {
public:
    BR_COMPONENT(Ufo, Engine::Component)

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionStay2D(const Engine::Collision2D& collision) override;

    void SetAnim(const std::string& animName);
    void GroundCheck_OnGroundedChanged(bool grounded);
    void EventsConfig_GameoverEvent();
    // The tip after a jump: -(anglecurrent moved toward anglemax by deltaT, clamped to
    // [0, 1], then limited to -anglemax..anglemax).
    static float GetRotationAngle(float anglecurrent, float anglemax, float deltaT);

    float tipAngle() const { return beginAngle; }

private:
    Engine::Transform& Turning() const;
    float GravitySign() const;

    Engine::Ref<UfoCharacter> character;
    Engine::Ref<GroundCheckControl> groundCheck;
    bool onGround = false;
    float angleCurrent = 0;
    float beginAngle = 0;
    float anglMax = 0;
    float speedAngleGround = 5;
    float countDown = 0;
    float timeCount = 1;
    Engine::Ref<Engine::SkeletonAnimation> skeleton;

    ModeBodyLinks links_;
};

}  // namespace Bontu::MainGame
