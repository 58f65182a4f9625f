#pragma once
// A level trigger that blends one colour group to a new colour when the character passes.
#include "game/easing/EaseObject.h"
#include "game/maingame/level/LevelColors.h"
#include "game/maingame/level/Trigger.h"

namespace Bontu::MainGame {

class ColorTrigger : public Trigger {
public:
    Engine::Color color = Engine::Color::White();
    LevelColors::ColorType colorType = LevelColors::ColorType::background;
    Easing::EaseSettings easeSettings;  // 1 s, linear, removed at the end

    BR_COMPONENT(ColorTrigger, Trigger, color, colorType, easeSettings)

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void Fire();
};

}  // namespace Bontu::MainGame
