#pragma once
// The run driver on the run root: every fixed step it carries everything below it
// along the level at the current speed, follows a pointer dash, hands over to the
// camera once the run-in has caught up, and ends the attempt on a head-on crash.
#include "engine/core/Component.h"
#include "game/config/LevelState.h"

namespace Engine {
class Collider2D;
}

namespace Bontu::MainGame {

class CharacterControlBase;

class CharacterRun : public Engine::Component {
public:
    float speedRun = 0;
    float distanceForCamera = 3.5f;
    bool follow = false;
    bool endgame = false;
    bool onRestartPlayRun = false;
    int sign = 1;
    // The running dash's effect (a PointerEffectFire), which decides each step whether the
    // dash goes on.
    Engine::Ref<Engine::Component> dash;

    BR_COMPONENT(CharacterRun, Engine::Component, distanceForCamera)

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void SetPointer(bool onPointer, float angle);
    void Flip(Config::STATUS flip);
    Engine::Vec2 GetUp() const;
    Engine::Vec2 GetRightVector() const;
    Engine::Vec2 GetNormalVect();
    bool HasHeadWallPoint();

    bool onPointerNow() const { return onPointer; }
    float pointerAngle() const { return angle; }
    bool playing() const { return play; }

private:
    Engine::Task StartRun();
    bool gameover() const;
    // The first collider and character below the run root; false when either is missing.
    bool FindProbeParts(Engine::Collider2D*& collider, CharacterControlBase*& character) const;

    bool play = false;
    Engine::Vec2 upVector{};
    Engine::Vec3 moveVetor{};
    bool onPointer = false;
    float angle = 0;
    int gameoverHandler_ = 0, startHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
