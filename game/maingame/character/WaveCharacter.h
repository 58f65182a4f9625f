#pragma once
// The wave mode: no gravity; every fixed step it moves straight up while the input is
// held and straight down otherwise, at the run speed, so that with the run it travels
// on 45-degree diagonals.
#include "engine/physics/Collider2D.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class WaveCharacter : public CharacterControlBase {
public:
    BR_COMPONENT(WaveCharacter, CharacterControlBase)

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void EventsConfig_EndMapEvent();

    Engine::Vec2 moveDirection() const { return direction; }

private:
    // How far of `move` the character can go before its collider meets ground.
    float ReachBeforeGround(Engine::Vec2 move) const;

    Engine::Vec2 direction{};
    Engine::Ref<Engine::Collider2D> collider_;
    int endMapHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
