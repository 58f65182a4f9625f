#pragma once
// A row of secret-coin images: collected ones show one sprite, missing ones the other.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Draw.h"
#include "engine/ui/Image.h"

namespace Bontu::GameUI {

class Coin : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Image>> coin;
    Engine::Asset<Engine::SpriteFrame> onCoin;
    Engine::Asset<Engine::SpriteFrame> offCoin;

    BR_COMPONENT(Coin, Engine::Component, coin, onCoin, offCoin)

    // The first `collected` images show onCoin, the rest offCoin.
    void Show(int collected);
};

}  // namespace Bontu::GameUI
