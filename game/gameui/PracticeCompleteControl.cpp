#include "game/gameui/PracticeCompleteControl.h"

#include "game/config/GameConfig.h"
#include "game/utilities/GameScenesLoader.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::PracticeCompleteControl)

void PracticeCompleteControl::Awake() {
    // A completed practice run leads on to the real thing.
    WireButtons([] {
        Config::GameConfig::checkpoint = false;
        Utilities::GameScenesLoader::ResetScene({});
    });
}

void PracticeCompleteControl::SetUp(int jumpCount, const std::string& time, int attemp) {
    ShowTexts("Jump: " + std::to_string(jumpCount), time, attemp);
}

}  // namespace Bontu::GameUI
