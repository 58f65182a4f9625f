#pragma once
// The new-best label shown over the game after a death that beat the normal-mode best;
// it pops in, holds, fades away and removes itself.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Bontu::GameUI {

class NewBest : public Engine::Component {
public:
    Engine::Ref<Engine::Text> pointText;
    float showSeconds = 1.4f;

    BR_COMPONENT(NewBest, Engine::Component, pointText, showSeconds)

    void Start() override;
};

}  // namespace Bontu::GameUI
