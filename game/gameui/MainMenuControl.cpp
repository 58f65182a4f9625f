/*
 * Puts the home screen into its starting state once, then opens and closes its panels on request.
 * The first OnEnable resets the level choice, the achievements and the popups; the first Update
 * decides about the music, and later ones watch for Escape. Settings slide in and out with tweens
 * run here, the character select is switched directly, and the achievement, statistics and
 * more-games panels go through PopPanel.
 */
#include "game/gameui/MainMenuControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UINavigation.h"
#include "game/audio/AudioManager.h"
#include "game/config/GameConfig.h"
#include "game/gameui/AchievementControl.h"
#include "game/gameui/HomeControl.h"
#include "game/gameui/PopPanel.h"
#include "game/gameui/QuitConfirmControl.h"
#include "game/gameui/SettingControl.h"
#include "game/gameui/SlideHeight.h"
#include "game/gameui/StatControl.h"
#include "game/model/GameManager.h"
#include "game/utilities/ChangeScene.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::MainMenuControl)

void MainMenuControl::OnEnable() {
    // Enabling the menu again later skips the whole reset, so the chosen level and the panels stay
    // as they are.
    if (!firstEnabled_) return;
    firstEnabled_ = false;
    if (auto* setting = settingControl.get())
        if (auto* bg = setting->bg.get()) {
            // A fade still running would overwrite the alpha set on the next line.
            Engine::Tween::Kill(bg);
            bg->color.a = 0;
        }
    auto& gm = Model::GameManager::Instance();
    // The level select opened from here starts at the first level.
    gm.levelData.SetLevel(0);
    gm.achievementData.UpdateProgress(
        Model::AchievementFacts::From(gm.levelData, gm.gameData, gm.characterData));
    if (auto* select = characterGroupControl.get()) select->SetActive(false);
    // Any of the three parts may be missing from the scene and is then passed as null; this holds
    // for the two calls below as well.
    PopPanel::Reset(achievementControl ? achievementControl->gameObject() : nullptr,
                    achievementTrans ? &achievementTrans->transform() : nullptr,
                    achievementControl ? achievementControl->bg.get() : nullptr);
    PopPanel::Reset(statControl ? statControl->gameObject() : nullptr,
                    statTrans ? &statTrans->transform() : nullptr,
                    statControl ? statControl->bg.get() : nullptr);
    PopPanel::Reset(moreGameControl ? moreGameControl->gameObject() : nullptr,
                    moreGameTrans ? &moreGameTrans->transform() : nullptr,
                    moreGameControl ? moreGameControl->bg.get() : nullptr);
}

void MainMenuControl::Update() {
    // The menu loop starts with the first frame, unless the menu is already being left
    // (a level opened straight from the command line): no loop under the curtain.
    if (!musicStarted_) {
        // Set before the test, so the decision is made once: if a scene change is under way or
        // there is no audio manager, this menu doesn't try again.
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
    // Pressing Escape while the question is already up doesn't open it again.
    if (auto* confirm = quitConfirm.get(); confirm && !confirm->showing()) confirm->Show(true);
}

void MainMenuControl::SetActiveSetingControl(bool value) {
    auto* panel = settingTrans.get();
    if (!panel) return;
    auto* bg = settingControl ? settingControl->bg.get() : nullptr;
    // Stops whatever an earlier opening or closing left running. Otherwise two moves would compete
    // for the same y, and a closing that finished late could hide the panel just reopened.
    if (bg) Engine::Tween::Kill(bg);
    Engine::Tween::Kill(panel->transform());
    if (value) {
        // Shown first: a frame laid out for the first time takes its place from its layout.
        Engine::UINavigation::SetSelected(nullptr, false);
        panel->SetActive(true);
        panel->transform().SetLocalPosition({0, SlideHeight(*this, heightScreen), 0});
        Engine::Tween::DOMoveY(panel->transform(), 0, 0.5f);
        if (bg) Engine::Tween::DOFade(*bg, 1, 1);
    } else {
        if (bg) Engine::Tween::DOFade(*bg, 0, 0.2f);
        // The target follows the slide height but is at least 11: a height of 1080 gives 10.8 + 1
        // = 11.8, while 900 gives 10 and is raised to 11.
        const float away = std::max(11.0f, SlideHeight(*this, heightScreen) / 100 + 1);
        // Deactivated only after the move, so the slide out stays visible. The callback holds the
        // Ref and tests it, as the panel may be gone by then.
        Engine::Tween::DOMoveY(panel->transform(), away, 0.5f).OnComplete([ref = settingTrans] {
            if (auto* p = ref.get()) p->SetActive(false);
        });
    }
}

void MainMenuControl::SetActiveCharacterSelect(bool value) {
    auto* select = characterGroupControl.get();
    if (!select) {
        Engine::Log::Warning("main menu: this scene has no character select to show");
        return;
    }
    select->SetActive(value);
}

void MainMenuControl::SetActiveAchievement(bool value) {
    // Panel and background come from achievementControl but the frame from achievementTrans, so
    // one can be null without the other. The two methods below are built the same way.
    auto* panel = achievementControl ? achievementControl->gameObject() : nullptr;
    auto* frame = achievementTrans ? &achievementTrans->transform() : nullptr;
    auto* bg = achievementControl ? achievementControl->bg.get() : nullptr;
    value ? PopPanel::Show(panel, frame, bg, 0.3f) : PopPanel::Hide(panel, frame, bg);
}

void MainMenuControl::SetActiveMoreGame(bool value) {
    auto* panel = moreGameControl ? moreGameControl->gameObject() : nullptr;
    auto* frame = moreGameTrans ? &moreGameTrans->transform() : nullptr;
    auto* bg = moreGameControl ? moreGameControl->bg.get() : nullptr;
    value ? PopPanel::Show(panel, frame, bg, 0.3f) : PopPanel::Hide(panel, frame, bg);
}

void MainMenuControl::SetActiveStat(bool value) {
    auto* panel = statControl ? statControl->gameObject() : nullptr;
    auto* frame = statTrans ? &statTrans->transform() : nullptr;
    auto* bg = statControl ? statControl->bg.get() : nullptr;
    value ? PopPanel::Show(panel, frame, bg, 0.3f) : PopPanel::Hide(panel, frame, bg);
}

}  // namespace Bontu::GameUI
