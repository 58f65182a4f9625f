#pragma once
// The menu demo's spawn point: starts a random demo character, and the next one each time
// the last reaches the far end.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

namespace Bontu::MainMenu {

class CharacterControl : public Engine::Component {
public:
    std::vector<Engine::Asset<Engine::Template>> characterSamples;
    BR_COMPONENT(CharacterControl, Engine::Component, characterSamples)

    void Start() override;
    // A template drawn uniformly from the list, made under this object; null when there
    // is none to make.
    Engine::GameObject* CreateCharacter();
};

}  // namespace Bontu::MainMenu
