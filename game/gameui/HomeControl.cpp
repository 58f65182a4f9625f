#include "game/gameui/HomeControl.h"

#include "engine/ui/Button.h"
#include "game/gameui/MainMenuControl.h"
#include "game/utilities/ChangeScene.h"
#include "game/utilities/GameScenesLoader.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::HomeControl)

void HomeControl::OnEnable() {
    if (!mainMenuControl) mainMenuControl = GetComponentInParent<MainMenuControl>(true);
    if (wired_) return;
    wired_ = true;
    if (auto* b = qz_CharacterBtn.get())
        b->onClick.AddListener([this] {
            if (!Utilities::ChangeScene::instance) return;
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
}

}  // namespace Bontu::GameUI
