#pragma once
// The wave's visible body: pointed along its diagonal in the air (angle_1 climbing,
// angle_2 diving), laid flat while it slides on the ground, and broken apart at game
// over.
#include "engine/core/Component.h"
#include "game/maingame/character/CharacterInput.h"
#include "game/maingame/character/GroundCheckControl.h"
#include "game/maingame/character/ModeBodyLinks.h"
#include "game/maingame/character/WaveCharacter.h"

namespace Bontu::MainGame {

class Wave : public Engine::Component {
public:
    BR_COMPONENT(Wave, Engine::Component)

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The body's local rotation keeps its x and y angles and turns to `angle` about z.
    void setGocQuay(float angle);
    void RotationFlyWave();
    void GroundCheck_OnGroundedChanged(bool grounded);
    void EventsConfig_GameoverEvent();

private:
    Engine::Transform& Turning() const;
    float BodyAngle() const;

    Engine::Ref<WaveCharacter> character;
    Engine::Ref<CharacterInput> characterInput;
    Engine::Ref<GroundCheckControl> groundCheck;
    bool onGround = false;
    bool beginFlyUp = false;
    bool beginFlyDown = false;
    bool beginFlyOnGround = false;
    float currentAngle = 0;
    float angledesired = 0;
    float deltaFlyUp = 0;
    float deltaFlyDown = 0;
    float deltaGround = 0;
    float speedAngle = 0;
    float angle_1 = 225;
    float angle_2 = 135;

    ModeBodyLinks links_;
};

}  // namespace Bontu::MainGame
