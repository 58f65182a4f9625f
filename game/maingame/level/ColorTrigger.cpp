/*
 * Hands LevelColors a new ease for one colour group when a non-trigger collider enters.
 */
#include "game/maingame/level/ColorTrigger.h"

#include "engine/physics/Collider2D.h"
#include "game/easing/Ease.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ColorTrigger)

void ColorTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.isTrigger) return;
    Fire();
}

void ColorTrigger::Fire() {
    // Checked first, so no ease is created without a receiver.
    if (!LevelColors::Instance) return;
    LevelColors::Instance->AddEase(colorType, color, Easing::Ease::CreateEase(easeSettings));
}

}  // namespace Bontu::MainGame
