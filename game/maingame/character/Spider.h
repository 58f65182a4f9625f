#pragma once
// The spider's visible body: "Walk" on ground and "Fall loop" off it, hidden from a
// launch until the box probe finds the new surface, and the break-apart at game over.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/maingame/character/SpiderCharacter.h"

namespace Bontu::MainGame {

class Spider : public Engine::Component {
public:
    BR_COMPONENT(Spider, Engine::Component)

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The box probe's report (the character's ColliderCheckEvent).
    void OnGroundedChanged(bool grounded);
    void GameoverEvent();
    void ChangeState(bool ground);

    bool bodyShown() const;

private:
    Engine::Ref<SpiderCharacter> character;
    bool endgame = false;
    Engine::Ref<Engine::SkeletonAnimation> skeletonAnimation;
    std::string walk = "Walk";
    std::string fall = "Fall loop";
    // The skeleton's mesh-renderer switch stands for the renderer.
    Engine::Ref<Engine::SkeletonAnimation> meshRenderer;

    int probeHandler_ = 0, gameoverHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
