#pragma once
// A pointer: a character (not a wave) entering starts a dash along the pointer's angle;
// a magenta pointer also turns gravity over when the dash ends.
#include "engine/core/Component.h"
#include "game/maingame/item/ItemTypes.h"

namespace Bontu::MainGame {

class PointerControl : public Engine::Component {
public:
    POINTER pointerType = POINTER::GREEN;

    BR_COMPONENT(PointerControl, Engine::Component, pointerType)

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};

}  // namespace Bontu::MainGame
