#pragma once
// A trigger that takes its wall object away at once when any collider enters it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/maingame/level/ObjControl.h"

namespace Bontu::MainGame {

class SquareDestroy : public Engine::Component {
public:
    Engine::Ref<ObjControl> wallAnimation;
    BR_COMPONENT(SquareDestroy, Engine::Component, wallAnimation)
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};

}  // namespace Bontu::MainGame
