/*
 * Fills the end panel's labels and progress display from the values passed for one run, and wires
 * its buttons to reset the scene or load the level select.
 */
#include "game/gameui/EndGameControl.h"

#include "game/gameui/PercentDisplay.h"
#include "game/utilities/GameScenesLoader.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::EndGameControl)

using Utilities::GameScenesLoader;

void EndGameControl::Awake() {
    // Another pass would add the listeners again, so one press would ask for its scene twice.
    if (wired_) return;
    wired_ = true;
    if (qz_menuBtn) qz_menuBtn->onClick.AddListener([] { GameScenesLoader::LoadLevelSelect({}); });
    if (qz_replayBtn) qz_replayBtn->onClick.AddListener([] { GameScenesLoader::ResetScene({}); });
}

void EndGameControl::SetUp(const std::string& name, int jumpCount, int point,
                           const std::string& time, int attemp) {
    if (nameText) nameText->SetText(name);
    if (jumptText) jumptText->SetText("Jumps: " + std::to_string(jumpCount));
    if (timetText) timetText->SetText("Time: " + time);
    ShowPercent(progressBar.get(), progressText.get(), point);
    if (attempsText) attempsText->SetText("Attemp: " + std::to_string(attemp));
}

}  // namespace Bontu::GameUI
