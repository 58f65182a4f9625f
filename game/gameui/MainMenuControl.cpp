#include "game/gameui/MainMenuControl.h"

#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UINavigation.h"
#include "game/audio/AudioManager.h"
#include "game/config/GameConfig.h"
#include "game/gameui/HomeControl.h"
#include "game/gameui/QuitConfirmControl.h"
#include "game/gameui/SlideHeight.h"
#include "game/model/GameManager.h"
#include "game/utilities/ChangeScene.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::MainMenuControl)

void MainMenuControl::OnEnable() {
    if (!firstEnabled_) return;
    firstEnabled_ = false;
    // The level select opened from here starts at the first level.
    Model::GameManager::Instance().levelData.SetLevel(0);
    if (auto* select = characterGroupControl.get()) select->SetActive(false);
}

void MainMenuControl::Update() {
    // The menu loop starts with the first frame, unless the menu is already being left
    // (a level opened straight from the command line): no loop under the curtain.
    if (!musicStarted_) {
        musicStarted_ = true;
        auto* curtain = Utilities::ChangeScene::instance;
        if (auto* audio = Config::GameConfig::audioManager;
            audio && !(curtain && curtain->changing()))
            audio->PlayAudioHome();
    }
    // Escape that closed a panel this frame (its back button) asks nothing.
    if (!Engine::Input::GetKeyDown(Engine::Input::Key::Escape) ||
        Engine::UINavigation::BackHandledThisFrame())
        return;
    if (auto* confirm = quitConfirm.get(); confirm && !confirm->showing()) confirm->Show(true);
}

void MainMenuControl::SetActiveSetingControl(bool value) {
    auto* panel = settingTrans.get();
    if (!panel) return;
    if (value) {
        // Shown first: a frame laid out for the first time takes its place from its layout.
        panel->SetActive(true);
        panel->transform().SetLocalPosition({0, SlideHeight(*this, heightScreen), 0});
        Engine::Tween::DOMoveY(panel->transform(), 0, 0.5f);
    } else {
        Engine::Tween::DOMoveY(panel->transform(), 11, 0.5f).OnComplete([ref = settingTrans] {
            if (auto* p = ref.get()) p->SetActive(false);
        });
    }
}

void MainMenuControl::SetActiveCharacterSelect(bool value) {
    if (auto* select = characterGroupControl.get()) select->SetActive(value);
}

}  // namespace Bontu::GameUI
