#pragma once
// The interface layer of the main game scene: progress bar, practice buttons, play time,
// keyboard shortcuts and pause; after a death it records the result and either asks for
// a new attempt or opens the end panel, and at the level's end it shows a complete panel.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameui/EndGameControl.h"
#include "game/gameui/LevelCompleteControl.h"
#include "game/gameui/PauseGameControl.h"
#include "game/gameui/PracticeCompleteControl.h"

namespace Bontu::GameUI {

class MainGameControl : public Engine::Component {
public:
    static inline MainGameControl* instance = nullptr;

    Engine::Ref<Engine::Button> qz_pauseBtn;
    Engine::Ref<Engine::GameObject> checkpointObj;
    Engine::Ref<Engine::RectTransform> newBestContent;
    Engine::Asset<Engine::Template> newBestSample;
    Engine::Ref<LevelCompleteControl> levelCompleteControl;
    Engine::Ref<PracticeCompleteControl> practiceCompleteControl;
    Engine::Ref<PauseGameControl> pauseGameControl;
    Engine::Ref<EndGameControl> endGameControl;
    Engine::Ref<Engine::RectTransform> levelCompleteTrans;
    Engine::Ref<Engine::RectTransform> practiceCompleteTrans;
    Engine::Ref<Engine::RectTransform> endGameTrans;
    Engine::Ref<Engine::Button> qz_checkpointBtn;
    Engine::Ref<Engine::Button> qz_removeCheckBtn;
    Engine::Ref<Engine::Slider> progressBarSlider;
    // The per cent written beside the bar (optional).
    Engine::Ref<Engine::Text> progressText;
    float heightScreen = 1080;
    float secondsCount = 0;
    int minuteCount = 0;
    bool pauseGame = false;

    BR_COMPONENT(MainGameControl, Engine::Component, qz_pauseBtn, checkpointObj, newBestContent,
                 newBestSample, levelCompleteControl, practiceCompleteControl, pauseGameControl,
                 endGameControl, levelCompleteTrans, practiceCompleteTrans, endGameTrans,
                 qz_checkpointBtn, qz_removeCheckBtn, progressBarSlider, progressText, heightScreen)

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    void SetUpActiveCheckPoint();
    void SetActiveProgressBar();
    void PauseGame(bool value);
    // True while the end panel or one of the complete panels shows.
    bool GetActive() const;
    // The play time as "MM:SS".
    std::string GetTime() const;
    void ShowEndGameEvent(bool value);
    Engine::Task OnEndGame();
    void OnShowLevelComplete();
    // Records the level's result the moment its end is reached, before the panel shows.
    void SaveCompletion();

    // Adds a frame's time to the play time, carrying full minutes.
    void CountTime(float frameTime);
    // Shows a progress of `value` per cent on the bar and its label.
    void SetPercent(int value);
    int percentValue() const { return percent; }
    // Per cent of the map still ahead.
    int distanceValue() const { return 100 - percent; }

    // Per cent of the map still ahead: the camera's remaining distance in hundredths,
    // rounded half to even, over the map length, clamped to 0..100 and truncated.
    static int ProgressDistance(float remaiDistance, float mapLength);
    // The per cent the bar shows, from the camera while it exists and follows; nothing
    // otherwise (the figure freezes at a death). The one place the progress is worked out.
    static std::optional<int> FollowedProgress();
    // Minutes and whole seconds as "MM:SS" (two digits each, more when needed).
    static std::string FormatTime(int minutes, float seconds);

private:
    void PauseMusic();
    void ShowNewBest(int point);
    void ClearNewBest();

    int percent = 0;
    int gameoverHandler_ = 0;
    int levelCompleteHandler_ = 0;
    int endMapHandler_ = 0;
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
