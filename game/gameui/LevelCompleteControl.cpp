/*
 * Fills the shared labels and shows as many coin icons as were collected.
 */
#include "game/gameui/LevelCompleteControl.h"

#include "game/utilities/GameScenesLoader.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::LevelCompleteControl)

void LevelCompleteControl::Awake() {
    WireButtons([] { Utilities::GameScenesLoader::ResetScene({}); });
}

void LevelCompleteControl::SetUp(int jumpCount, const std::string& time, int attemp,
                                 int coinCount) {
    ShowTexts("Jumps: " + std::to_string(jumpCount), time, attemp);
    if (!coinTrans) return;
    // With three icons and a count of 2, children 0 and 1 show and child 2 is hidden; a count
    // above three shows all three.
    for (int i = 0; i < coinTrans->childCount(); ++i)
        coinTrans->GetChild(i)->SetActive(i < coinCount);
}

}  // namespace Bontu::GameUI
