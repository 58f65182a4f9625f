#pragma once
// The far end of the menu demo: a character that reaches it is removed a moment later
// and the next one starts at once.
#include "engine/core/Component.h"

namespace Bontu::MainMenu {

class CharacterControl;

class CheckPoint : public Engine::Component {
    BR_COMPONENT(CheckPoint, Engine::Component)
public:
    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    Engine::Ref<CharacterControl> characterControl;
};

}  // namespace Bontu::MainMenu
