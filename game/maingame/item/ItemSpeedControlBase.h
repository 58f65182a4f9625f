#pragma once
// The base of the speed changers: a character entering sets the level's running speed
// to its colour's configured speed.
#include "engine/core/Component.h"
#include "game/maingame/item/ItemTypes.h"

namespace Bontu::MainGame {

class ItemSpeedControlBase : public Engine::Component {
public:
    SPEED speed = SPEED::BLUE;

    BR_COMPONENT(ItemSpeedControlBase, Engine::Component, speed)

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};

}  // namespace Bontu::MainGame
