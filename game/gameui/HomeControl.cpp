/*
 * Connects the home panel's buttons to their actions, once per panel. Play loads the level select,
 * while the others ask the main menu to open one of its panels. The menu reference is tested again
 * at each press, so without a menu those panels stay closed.
 */
#include "game/gameui/HomeControl.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/gameui/MainMenuControl.h"
#include "game/utilities/ChangeScene.h"
#include "game/utilities/GameScenesLoader.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::HomeControl)

void HomeControl::OnEnable() {
    // Looked up before the wiring check, so a later enable can still find the menu if the first
    // one did not.
    if (!mainMenuControl) mainMenuControl = GetComponentInParent<MainMenuControl>(true);
    if (wired_) return;
    wired_ = true;
    if (auto* b = qz_CharacterBtn.get())
        b->onClick.AddListener([this] {
            // Tested at the press rather than at wiring, so a fade that appears after this panel
            // was enabled is still used.
            if (!Utilities::ChangeScene::instance) {
                Engine::Log::Warning(
                    "main menu: no screen fade here; the character select stays shut");
                return;
            }
            // The panel is opened from the fade's callback, unlike the other panels, which open
            // directly at the press.
            Utilities::ChangeScene::instance->Fade([this] {
                if (auto* menu = mainMenuControl.get()) menu->SetActiveCharacterSelect(true);
            });
        });
    if (auto* b = qz_PlayBtn.get())
        b->onClick.AddListener([] { Utilities::GameScenesLoader::LoadLevelSelect({}); });
    if (auto* b = qz_OptionBtn.get())
        b->onClick.AddListener([this] {
            if (auto* menu = mainMenuControl.get()) menu->SetActiveSetingControl(true);
        });
    if (auto* b = qz_AchievementBtn.get())
        b->onClick.AddListener([this] {
            if (auto* menu = mainMenuControl.get()) menu->SetActiveAchievement(true);
        });
    if (auto* b = qz_StatBtn.get())
        b->onClick.AddListener([this] {
            if (auto* menu = mainMenuControl.get()) menu->SetActiveStat(true);
        });
    if (auto* b = qz_MoreGameBtn.get())
        b->onClick.AddListener([this] {
            if (auto* menu = mainMenuControl.get()) menu->SetActiveMoreGame(true);
        });
}

}  // namespace Bontu::GameUI
