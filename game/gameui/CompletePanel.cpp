/*
 * Connects the two buttons and fills the three labels for the panels derived from it, skipping any
 * reference that is unset.
 */
#include "game/gameui/CompletePanel.h"

#include "game/audio/AudioManager.h"
#include "game/config/GameConfig.h"
#include "game/utilities/GameScenesLoader.h"

namespace Bontu::GameUI {

void CompletePanel::WireButtons(std::function<void()> replay) {
    // Only the first call counts: a later one returns before its `replay` is used.
    if (wired_) return;
    wired_ = true;
    if (qz_menuBtn)
        qz_menuBtn->onClick.AddListener([] {
            if (auto* audio = Config::GameConfig::audioManager) audio->PlayAudioQuit();
            Utilities::GameScenesLoader::LoadLevelSelect({});
        });
    if (qz_replayBtn) qz_replayBtn->onClick.AddListener(std::move(replay));
}

void CompletePanel::ShowTexts(const std::string& jumps, const std::string& time, int attemp) {
    if (jumptText) jumptText->SetText(jumps);
    // The jump label arrives complete, while time and attempt get their prefix here: "0:42"
    // becomes "Time: 0:42".
    if (timetText) timetText->SetText("Time: " + time);
    if (attemptText) attemptText->SetText("Attemp: " + std::to_string(attemp));
}

}  // namespace Bontu::GameUI
