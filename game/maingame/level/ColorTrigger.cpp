#include "game/maingame/level/ColorTrigger.h"

#include "engine/physics/Collider2D.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ColorTrigger)

void ColorTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.isTrigger) return;
    Fire();
}

void ColorTrigger::Fire() {
    if (!LevelColors::Instance) return;
    auto ease = std::make_shared<ColorEase>();
    ease->settings = easeSettings;
    LevelColors::Instance->AddEase(colorType, color, ease);
}

}  // namespace Bontu::MainGame
