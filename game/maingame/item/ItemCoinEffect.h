#pragma once
// The burst shown where a secret coin is collected; its animation removes it at the end.
#include "engine/core/Component.h"

namespace Bontu::MainGame {

class ItemCoinEffect : public Engine::Component {
public:
    BR_COMPONENT(ItemCoinEffect, Engine::Component)
    void Destroy();
};

}  // namespace Bontu::MainGame
