/*
 * Finds a TextMesh among the children when none is assigned and writes the attempt count into it;
 * without one, SetUp does nothing.
 */
#include "game/gameui/AttemptControl.h"

#include "game/config/GameConfig.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::AttemptControl)

void AttemptControl::Awake() {
    if (!attemptText) attemptText = GetComponentInChildren<Engine::TextMesh>(true);
    SetUp(Config::GameConfig::attemp);
}

void AttemptControl::SetUp(int att) {
    if (attemptText) attemptText->text = "Attempt " + std::to_string(att);
}

}  // namespace Bontu::GameUI
