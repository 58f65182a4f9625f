#pragma once
// A trail that shows while a launch cue of the character is on.
#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class JumpParticle : public Engine::Component {
public:
    BR_COMPONENT(JumpParticle, Engine::Component)

    void Start() override;
    void OnDestroy() override;
    void OnParticleJump(bool onplay);

private:
    Engine::Ref<Engine::TrailRenderer> train;
    Engine::Ref<CharacterControlBase> characterControl;
    int handler_ = 0;
};

}  // namespace Bontu::MainGame
