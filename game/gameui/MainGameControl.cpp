/*
 * Runs the play screen during an attempt: Update handles Escape and the practice keys, takes the
 * progress from the camera and adds to the play time. Start registers for three events and
 * OnDestroy removes them again. Game over starts OnEndGame, which records the result, then retries
 * or opens the end panel; the end of the map goes to SaveCompletion, and the complete event to
 * OnShowLevelComplete. All three record the percent last stored by SetPercent.
 */
#include "game/gameui/MainGameControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UINavigation.h"
#include "game/audio/AudioManager.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/gameui/EndGameControl.h"
#include "game/gameui/LevelCompleteControl.h"
#include "game/gameui/NewBest.h"
#include "game/gameui/PauseGameControl.h"
#include "game/gameui/PercentDisplay.h"
#include "game/gameui/PracticeCompleteControl.h"
#include "game/gameui/SlideHeight.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/model/GameManager.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::MainGameControl)

using Config::EventsConfig;
using Config::GameConfig;
using Engine::Input::Key;

namespace {
// "{0}" above 9, "0{0}" otherwise.
std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    if (v <= 9) s.insert(s.begin(), '0');
    return s;
}

Model::GameManager& Manager() { return Model::GameManager::Instance(); }
}  // namespace

int MainGameControl::ProgressDistance(float remaiDistance, float mapLength) {
    // Written as a negation so that a NaN length is caught along with zero and negative ones; the
    // map then counts as wholly ahead and the bar shows 0.
    if (!(mapLength > 0)) return 100;
    double a = std::nearbyint(static_cast<double>(remaiDistance) * 100.0);
    // With 25.5 remaining on a map of 200, a is 2550 and the quotient 12.75, which becomes 12
    // ahead, so the bar shows 88.
    return static_cast<int>(std::trunc(std::clamp(a / mapLength, 0.0, 100.0)));
}

std::optional<int> MainGameControl::FollowedProgress() {
    auto* cam = MainGame::CameraFollow::instance;
    if (!cam || !cam->follow) return std::nullopt;
    // Until the rig has measured what is left (its first late update), measure from its place.
    float remaining = cam->remaiDistance;
    // On a map of 200 with the camera at x 10 this gives 190, so 95 ahead and 5 done. Once endGame
    // is set, a remaining distance of 0 is taken as it stands and gives 100.
    if (!cam->endGame && remaining <= 0) remaining = cam->mapLength - cam->transform().position().x;
    return 100 - ProgressDistance(remaining, cam->mapLength);
}

std::string MainGameControl::FormatTime(int minutes, float seconds) {
    return TwoDigits(minutes) + ":" + TwoDigits(static_cast<int>(seconds));
}

void MainGameControl::Awake() {
    // The first one awake keeps the place; OnDestroy clears it only when it points to the object
    // going away.
    if (!instance) instance = this;
}

void MainGameControl::OnEnable() {
    // The click lock is shared state, so it is cleared here in case something left it set.
    EventsConfig::LockClick(false);
    SetUpActiveCheckPoint();
    SetActiveProgressBar();
}

void MainGameControl::Start() {
    // Frame at zero scale and background transparent: the values from which ShowEndGameEvent grows
    // and fades them in.
    if (endGameTrans) endGameTrans->transform().SetLocalScale({0, 0, 1});
    if (endGameControl && endGameControl->bg) Engine::Tween::DOFade(*endGameControl->bg, 0, 0);
    // Run as a coroutine because OnEndGame waits partway. The returned handler numbers are kept so
    // that OnDestroy can remove these listeners.
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] { StartCoroutine(OnEndGame()); });
    levelCompleteHandler_ =
        EventsConfig::AddShowLevelCompleteEvent([this] { OnShowLevelComplete(); });
    endMapHandler_ = EventsConfig::AddEndMapEvent([this] { SaveCompletion(); });
    if (!wired_) {
        wired_ = true;
        if (qz_pauseBtn)
            qz_pauseBtn->onClick.AddListener([this] {
                PauseMusic();
                pauseGame = true;
                PauseGame(true);
            });
        if (qz_checkpointBtn)
            qz_checkpointBtn->onClick.AddListener([] { EventsConfig::InputCreateCheckPoint(); });
        if (qz_removeCheckBtn)
            qz_removeCheckBtn->onClick.AddListener([] { EventsConfig::InputRemoveCheckPoint(); });
    }
    SetPercent(0);
    pauseGame = false;
    secondsCount = 0;
    minuteCount = 0;
}

void MainGameControl::OnDestroy() {
    // The listeners capture this, so they must not outlast the component.
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    EventsConfig::RemoveShowLevelCompleteEvent(levelCompleteHandler_);
    EventsConfig::RemoveEndMapEvent(endMapHandler_);
    if (instance == this) instance = nullptr;
}

void MainGameControl::SetUpActiveCheckPoint() {
    if (checkpointObj) checkpointObj->SetActive(GameConfig::checkpoint);
}

void MainGameControl::SetActiveProgressBar() {
    if (progressBarSlider)
        progressBarSlider->gameObject()->SetActive(Manager().settingData.progressBar);
}

void MainGameControl::PauseMusic() {
    if (auto* audio = GameConfig::audioManager)
        if (audio->audioBackground) audio->audioBackground->Pause();
}

// Switches the pause panel and the time scale together, but touches neither the music nor the
// pauseGame flag; callers see to those themselves.
void MainGameControl::PauseGame(bool value) {
    if (pauseGameControl) pauseGameControl->gameObject()->SetActive(value);
    Engine::Time::SetTimeScale(value ? 0.0f : 1.0f);
}

void MainGameControl::OnApplicationFocus(bool focus) {
    // Regaining focus resumes nothing: the game stays paused until the player continues.
    if (focus) return;
    pauseGame = true;
    PauseMusic();
    PauseGame(true);
}

bool MainGameControl::GetActive() const {
    // A panel that isn't assigned counts as not showing.
    auto showing = [](const auto& ref) { return ref && ref->gameObject()->activeSelf(); };
    return showing(endGameControl) || showing(practiceCompleteControl) ||
           showing(levelCompleteControl);
}

std::string MainGameControl::GetTime() const { return FormatTime(minuteCount, secondsCount); }

void MainGameControl::CountTime(float frameTime) {
    secondsCount += frameTime;
    // Going from 59.5 by 0.5 reaches 60, so the seconds restart at 0 and the minute rises by one.
    // GetTime therefore finds a seconds count below 60.
    if (secondsCount >= 60) {
        secondsCount = 0;
        ++minuteCount;
    }
}

void MainGameControl::SetPercent(int value) {
    percent = value;
    ShowPercent(progressBarSlider.get(), progressText.get(), value);
}

void MainGameControl::Update() {
    // Escape already used by a back button this frame (the pause panel's resume) is done.
    if (Engine::Input::GetKeyDown(Key::Escape) && !GetActive() &&
        !Engine::UINavigation::BackHandledThisFrame()) {
        // Escape works both ways: a second press leaves through the pause panel's own Play, while
        // a first press pauses the music and opens the panel here.
        pauseGame = !pauseGame;
        if (!pauseGame) {
            if (pauseGameControl) pauseGameControl->Play();
        } else {
            PauseMusic();
            PauseGame(true);
        }
    }
    // The keys raise the same events as the two practice buttons, and only in practice mode.
    if (GameConfig::checkpoint) {
        if (Engine::Input::GetKeyDown(Key::Z)) EventsConfig::InputCreateCheckPoint();
        if (Engine::Input::GetKeyDown(Key::X)) EventsConfig::InputRemoveCheckPoint();
    }
    if (auto progress = FollowedProgress()) SetPercent(*progress);
    if (Engine::Time::time() != 0) CountTime(Engine::Time::deltaTime());
}

void MainGameControl::ShowNewBest(int point) {
    const Engine::Template* sample = newBestSample.get();
    if (!sample || !newBestContent) return;
    Engine::GameObject* label = sample->Instantiate(newBestContent->gameObject());
    if (!label) return;
    label->SetActive(true);
    if (auto* nb = label->GetComponent<NewBest>())
        if (nb->pointText) nb->pointText->SetText(std::to_string(point) + "%");
}

void MainGameControl::ClearNewBest() {
    if (!newBestContent) return;
    // Walks a copy of the child list, so that removing labels can't disturb the loop.
    std::vector<Engine::GameObject*> labels = newBestContent->gameObject()->children();
    for (Engine::GameObject* label : labels) Engine::Destroy(label);
}

Engine::Task MainGameControl::OnEndGame() {
    if (auto* audio = GameConfig::audioManager) audio->PlayAudioExplode();
    const bool normalMode = !GameConfig::checkpoint;
    // Recorded before the wait, with the percent the last Update stored, so the result is in place
    // whichever way the attempt goes on. A practice result never shows the new-best label.
    bool better = Manager().levelData.SetPointLevel(percent, normalMode, GameConfig::coinCount);
    if (better && normalMode) ShowNewBest(percent);
    co_await Engine::Wait::Seconds(0.7);
    // Auto retry asks for a new character straight away, and the end panel stays closed.
    if (Manager().settingData.GetOptionValue(GameConfig::autoRetry)) {
        EventsConfig::CreateCharacter();
    } else {
        ShowEndGameEvent(true);
    }
}

void MainGameControl::ShowEndGameEvent(bool value) {
    if (!endGameControl) return;
    if (!value) {
        endGameControl->gameObject()->SetActive(false);
        return;
    }
    auto* level = Manager().levelData.GetLevel();
    // Filled before it is activated, so the panel never appears with the figures of an earlier
    // attempt.
    endGameControl->SetUp(level ? level->name : std::string(), GameConfig::jumpCount, percent,
                          GetTime(), GameConfig::attemp);
    // The new-best label has had its moment; it would show through the panel's title.
    ClearNewBest();
    endGameControl->gameObject()->SetActive(true);
    if (!endGameTrans) return;
    // The callback runs when the scaling ends, so it holds a Ref and tests it instead of relying
    // on a raw pointer taken now.
    Engine::Ref<EndGameControl> panel = endGameControl.get();
    Engine::Tween::DOScale(endGameTrans->transform(), 1.0f, 0.3f)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([panel] {
            if (panel && panel->bg) Engine::Tween::DOFade(*panel->bg, 1, 1);
        });
}

void MainGameControl::SaveCompletion() {
    // After a game over the result is left to OnEndGame.
    if (GameConfig::gameOver) return;
    // Measured once more, because percent may still date from the last Update, short of the end.
    if (auto progress = FollowedProgress()) SetPercent(*progress);
    Manager().levelData.SetPointLevel(percent, !GameConfig::checkpoint, GameConfig::coinCount);
}

void MainGameControl::OnShowLevelComplete() {
    Manager().levelData.SetPointLevel(percent, !GameConfig::checkpoint, GameConfig::coinCount);
    // These let both modes share the slide-in below. The panel must exist by then, while the frame
    // and background may be null.
    Engine::Component* panel = nullptr;
    Engine::Image* bg = nullptr;
    Engine::RectTransform* frame = nullptr;
    if (GameConfig::checkpoint) {
        if (!practiceCompleteControl) return;
        practiceCompleteControl->SetUp(GameConfig::jumpCount, GetTime(), GameConfig::attemp);
        panel = practiceCompleteControl.get();
        bg = practiceCompleteControl->bg.get();
        frame = practiceCompleteTrans.get();
    } else {
        if (!levelCompleteControl) return;
        levelCompleteControl->SetUp(GameConfig::jumpCount, GetTime(), GameConfig::attemp,
                                    GameConfig::coinCount);
        panel = levelCompleteControl.get();
        bg = levelCompleteControl->bg.get();
        frame = levelCompleteTrans.get();
    }
    // Shown first: a frame laid out for the first time takes its place from its layout.
    panel->gameObject()->SetActive(true);
    // The frame starts SlideHeight away from its place and eases to y 0, with OutBack carrying it
    // slightly past before it settles.
    if (frame) frame->transform().SetLocalPosition({0, SlideHeight(*panel, heightScreen), 0});
    if (frame)
        Engine::Tween::DOLocalMoveY(frame->transform(), 0, 0.5f).SetEase(Engine::Ease::OutBack);
    if (bg) Engine::Tween::DOFade(*bg, 1, 1);
}

}  // namespace Bontu::GameUI
