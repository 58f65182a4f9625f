#pragma once
// The robot's visible body: "Run" on the ground, "fall loop" while rising fast and
// "Jump loop" otherwise in the air, its particles, and the break-apart at game over.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/maingame/character/GroundCheckControl.h"
#include "game/maingame/character/RobotCharacter.h"

namespace Bontu::MainGame {

class Robot : public Engine::Component {
public:
    BR_COMPONENT(Robot, Engine::Component)

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChangeState(bool ground);
    // The box probe's report (the character's ColliderCheckEvent).
    void OnGroundedChanged(bool grounded);
    void GameoverEvent();

    // Rising faster than this plays the rise animation.
    static constexpr float kRiseSpeed = 2;

private:
    // Vertical velocity away from gravity, so that a robot under reversed gravity
    // rises and falls with the same animations.
    float RiseSpeed() const;

    Engine::Ref<RobotCharacter> character;
    Engine::Ref<GroundCheckControl> groundCheck;
    Engine::Ref<Engine::SkeletonAnimation> skeletonAnimation;
    std::string run = "Run";
    std::string jump = "fall loop";
    std::string fall = "Jump loop";
    bool ground = false;
    bool isFall = false;
    Engine::Ref<Engine::GameObject> particleRobot;
    Engine::Ref<Engine::GameObject> particleJump;

    int probeHandler_ = 0, gameoverHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
