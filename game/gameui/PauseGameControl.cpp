/*
 * Stops game time while the pause panel is open, and shows the level's results and the saved
 * settings. Changes to the switches and sliders go straight to the setting data. Play resumes the
 * current run at once, whereas practice, replay and menu ask for a scene change and pass a
 * callback that lifts the pause. Time therefore stays at 0 on those paths until the callback runs.
 */
#include "game/gameui/PauseGameControl.h"

#include <functional>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/gameui/MainGameControl.h"
#include "game/gameui/PercentDisplay.h"
#include "game/model/GameManager.h"
#include "game/utilities/GameScenesLoader.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::PauseGameControl)

using Config::GameConfig;
using Utilities::GameScenesLoader;

namespace {
Model::SettingData& Setting() { return Model::GameManager::Instance().settingData; }

// The completion of a scene change from the pause panel: play resumes at normal speed.
std::function<void()> Unpause(MainGameControl* hudPtr) {
    // Held as a Ref so that the callback can test the HUD when it runs, which may be long after
    // the button was pressed.
    Engine::Ref<MainGameControl> hud = hudPtr;
    return [hud] {
        if (hud) hud->PauseGame(false);
        Engine::Time::SetTimeScale(1);
    };
}
}  // namespace

void PauseGameControl::Awake() { Wire(); }

void PauseGameControl::OnEnable() {
    Engine::Time::SetTimeScale(0);
    UpdateData();
    if (frame) {
        // The frame starts at 85% and springs to full size. SetUpdate(true) makes the tween ignore
        // the time scale, which was just set to 0; otherwise the frame would stay small.
        frame->transform().SetLocalScale({0.85f, 0.85f, 1});
        Engine::Tween::DOScale(frame->transform(), 1.0f, 0.25f)
            .SetEase(Engine::Ease::OutBack)
            .SetUpdate(true);
    }
}

// Adds the listeners once for the life of the panel, however often it is opened.
void PauseGameControl::Wire() {
    if (wired_) return;
    wired_ = true;
    if (qz_playBtn) qz_playBtn->onClick.AddListener([this] { OnPlay(); });
    if (qz_practiceBtn) qz_practiceBtn->onClick.AddListener([this] { OnPractice(); });
    if (qz_menuBtn) qz_menuBtn->onClick.AddListener([this] { OnMenu(); });
    if (qz_replayBtn) qz_replayBtn->onClick.AddListener([this] { OnReplay(); });
    if (autoRetryToggle)
        autoRetryToggle->onValueChanged.AddListener(
            [](bool on) { Setting().SetOptionValue(GameConfig::autoRetry, on); });
    if (autoCheckpointToggle)
        autoCheckpointToggle->onValueChanged.AddListener(
            [](bool on) { Setting().SetOptionValue(GameConfig::autoCheckpoint, on); });
    if (progressBarToggle)
        progressBarToggle->onValueChanged.AddListener([this](bool on) {
            // The new value is stored and saved before the HUD is told to refresh its bar.
            Setting().progressBar = on;
            Setting().Save();
            if (mainGameControl) mainGameControl->SetActiveProgressBar();
        });
    // The volume sliders report once; every move saves the new volume.
    if (musicSlider)
        musicSlider->onValueChanged.AddListener([](float v) { Setting().UpdateMusic(v); });
    if (sfxSlider) sfxSlider->onValueChanged.AddListener([](float v) { Setting().UpdateSfx(v); });
}

void PauseGameControl::UpdateData() {
    if (!practiceIcon && qz_practiceBtn)
        practiceIcon = qz_practiceBtn->GetComponent<Engine::Image>();
    if (!mainGameControl) mainGameControl = GetComponentInParent<MainGameControl>(true);
    // With no current level, the name and results keep what they showed before.
    if (auto* level = Model::GameManager::Instance().levelData.GetLevel()) {
        if (nameText) nameText->SetText(level->name);
        ShowPercent(practiceModeSlider.get(), practiceModeText.get(), level->practiceMode);
        ShowPercent(normalModeSlider.get(), normalModeText.get(), level->normalMode);
    }
    auto& setting = Setting();
    // The controls are set without notifying, since opening the panel would otherwise run the
    // listeners from Wire and write the same settings back.
    if (musicSlider) musicSlider->SetValueWithoutNotify(setting.music);
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(setting.sfx);
    if (autoRetryToggle)
        autoRetryToggle->SetIsOnWithoutNotify(setting.GetOptionValue(GameConfig::autoRetry));
    if (autoCheckpointToggle)
        autoCheckpointToggle->SetIsOnWithoutNotify(
            setting.GetOptionValue(GameConfig::autoCheckpoint));
    if (progressBarToggle) progressBarToggle->SetIsOnWithoutNotify(setting.progressBar);
    // The icon is active only in normal mode, when checkpoint is false.
    if (iconPracticleMode) iconPracticleMode->SetActive(!GameConfig::checkpoint);
    ShowPracticeButton();
}

void PauseGameControl::ShowPracticeButton() {
    if (practiceIcon) practiceIcon->sprite = GameConfig::checkpoint ? normal : practice;
    if (practiceCaption)
        practiceCaption->SetText(GameConfig::checkpoint ? "Normal Mode" : "Practice");
}

void PauseGameControl::Play() {
    if (auto* audio = GameConfig::audioManager)
        if (audio->audioBackground) audio->audioBackground->UnPause();
    if (mainGameControl) mainGameControl->PauseGame(false);
    Config::EventsConfig::LockClick(false);
    Engine::Time::SetTimeScale(1);
}

void PauseGameControl::OnPlay() {
    if (mainGameControl) mainGameControl->pauseGame = false;
    Play();
}

void PauseGameControl::OnPractice() {
    // The flag is flipped before the reset so that the restarted level runs in the new mode. The
    // button is redrawn at once, as it now offers the opposite switch.
    GameConfig::checkpoint = !GameConfig::checkpoint;
    ShowPracticeButton();
    GameScenesLoader::ResetScene(Unpause(mainGameControl));
}

// Leaves checkpoint alone, so the level restarts in the mode it was in.
void PauseGameControl::OnReplay() { GameScenesLoader::ResetScene(Unpause(mainGameControl)); }

void PauseGameControl::OnMenu() {
    if (auto* audio = GameConfig::audioManager) audio->PlayAudioQuit();
    GameScenesLoader::LoadLevelSelect(Unpause(mainGameControl));
}

}  // namespace Bontu::GameUI
