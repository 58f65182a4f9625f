#pragma once
// Paints a menu demo character's skeleton in a random skin of its mode and two random
// palette colours, with the player's glow.
#include "engine/core/Component.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/config/CharacterType.h"

namespace Bontu::MainMenu {

class Avatar : public Engine::Component {
public:
    CHARACTER characterType = CHARACTER::CUBE;
    Engine::Ref<Engine::SkeletonAnimation> skeleton;
    BR_COMPONENT(Avatar, Engine::Component, characterType, skeleton)

    void Start() override;
    void SetUpAvatar();
};

}  // namespace Bontu::MainMenu
