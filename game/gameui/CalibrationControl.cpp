/*
 * Runs a timed tap test. Restart requests the click track and sets the clock's zero, presses on
 * the tap button store times relative to it, and Update calls Finish once the last beat has
 * passed. Finish measures the taps against the beat grid and puts the result into the pending
 * offset, the same value the slider edits. The stored settings change only in OnClickSave, and
 * each enabling reloads the pending value from them.
 */
#include "game/gameui/CalibrationControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UISystem.h"
#include "game/audio/AudioManager.h"
#include "game/audio/TapCalibration.h"
#include "game/config/GameConfig.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/SettingControl.h"
#include "game/model/GameManager.h"
#include "game/model/SettingData.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::CalibrationControl)

namespace {

constexpr int kMaxMs = Model::SettingData::kMaxAudioOffsetMs;

}  // namespace

std::string CalibrationControl::SignedMs(int ms) {
    return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms";
}

void CalibrationControl::OnEnable() {
    if (!settingControl) settingControl = GetComponentInParent<SettingControl>(true);
    // Listeners are added once per component: OnEnable runs again at each opening, and a second
    // set would handle every click twice. The slider range, pending value and round below are
    // renewed each time.
    if (!wired_) {
        wired_ = true;
        if (auto* b = saveBtn.get()) b->onClick.AddListener([this] { OnClickSave(); });
        if (auto* b = cancelBtn.get()) b->onClick.AddListener([this] { OnClickCancel(); });
        if (auto* b = retryBtn.get()) b->onClick.AddListener([this] { Restart(); });
        // A pressed pointer counts as it goes down (in Update), not when it is let go; the
        // button's key shortcuts (Space, Up) and scripted clicks count as they land, once
        // a frame however many of them press it.
        if (auto* b = tapBtn.get())
            b->onClick.AddListener([this] {
                if (Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButtonUp(0)) return;
                if (Engine::Time::frameCount() == lastTapFrame_) return;
                lastTapFrame_ = Engine::Time::frameCount();
                // Space taps: it must not also press the control the keyboard focus is on.
                if (!finished_)
                    Engine::UINavigation::SetSelected(Engine::UINavigation::Selected(), false);
                TapAt(TrackTime());
            });
        if (auto* s = offsetSlider.get())
            s->onValueChanged.AddListener(
                [this](float v) { SetPending(static_cast<int>(std::lround(v))); });
    }
    if (auto* s = offsetSlider.get()) {
        s->minValue = -kMaxMs;
        s->maxValue = kMaxMs;
    }
    SetPending(Model::GameManager::Instance().settingData.audioOffsetMs);
    Restart();
}

void CalibrationControl::OnDisable() {
    // The menu's own music comes back once the panel closes.
    if (auto* audio = Config::GameConfig::audioManager) audio->PlayAudioHome();
}

// Lays the beats out evenly from firstBeat: at 100 bpm the period is 0.6 s, so 16 beats from 0 run
// to 9.0 s. A beatCount of 0 gives an empty grid.
std::vector<double> CalibrationControl::Beats() const {
    std::vector<double> beats;
    const double period = bpm > 0 ? 60.0 / bpm : 0.6;
    for (int i = 0; i < beatCount; ++i) beats.push_back(firstBeat + i * period);
    return beats;
}

// Goes below zero while a started track has not yet come through the output delay.
double CalibrationControl::TrackTime() const { return Engine::Time::unscaledTime() - heardAt_; }

void CalibrationControl::Restart() {
    taps_.clear();
    measuredMs_.reset();
    finished_ = false;
    SetTapKeys(true);
    // A provisional zero, replaced once the clip plays. Without an audio manager it stays, and the
    // round runs silently to its end.
    heardAt_ = Engine::Time::unscaledTime();
    if (resultText) resultText->text = "Your offset shows here after the last click";
    ShowTaps();
    auto* audio = Config::GameConfig::audioManager;
    if (!audio || !audio->audioBackground) return;
    audio->audioBackground->Stop();
    Engine::Ref<CalibrationControl> self = this;
    const int round = ++round_;
    audio->DownloadAudio(clipName, [self, round](Engine::AudioClipRef clip) {
        auto* panel = self.get();
        auto* gm = Config::GameConfig::audioManager;
        // A clip that arrives after the panel closed or for an earlier round stays silent.
        if (!panel || panel->round_ != round || !panel->isActiveAndEnabled()) return;
        if (!clip || !gm || !gm->audioBackground) {
            // Set directly, since Finish would measure the taps and overwrite this message. The
            // slider and Save still work.
            panel->finished_ = true;
            panel->SetTapKeys(false);
            if (panel->resultText)
                panel->resultText->text = "The click track is missing: set the offset by hand";
            return;
        }
        gm->PlayAudio(gm->audioBackground.get(), clip);
        // Taps are timed against what the player hears, after the output's own delay.
        panel->heardAt_ = Engine::Time::unscaledTime() + Engine::AudioSource::OutputLatency();
    });
}

void CalibrationControl::TapAt(double seconds) {
    if (finished_) return;
    taps_.push_back(seconds);
    ShowTaps();
}

void CalibrationControl::Finish() {
    if (finished_) return;
    finished_ = true;
    SetTapKeys(false);
    auto measure = Audio::MeasureTapOffset(Beats(), taps_);
    if (!measure) {
        if (resultText)
            resultText->text = "Too few steady taps to measure: Retry and tap with every click";
        return;
    }
    // Rounded to whole milliseconds, so 0.0254 s becomes 25. The text shows the unclamped value
    // and adds the clamped one only when the two differ.
    const int ms = static_cast<int>(std::lround(measure->seconds * 1000));
    measuredMs_ = std::clamp(ms, -kMaxMs, kMaxMs);
    if (resultText)
        resultText->text = "Measured " + SignedMs(ms) +
                           (ms != *measuredMs_ ? ", kept to " + SignedMs(*measuredMs_) : "") +
                           "\nfrom " + std::to_string(measure->tapsUsed) + " taps";
    SetPending(*measuredMs_);
}

void CalibrationControl::OnClickSave() {
    // Stored before Close, which tells the settings panel to show the offset.
    Model::GameManager::Instance().settingData.SetAudioOffset(pendingMs_);
    Close();
}

void CalibrationControl::OnClickCancel() { Close(); }

void CalibrationControl::Close() {
    if (auto* s = settingControl.get()) {
        s->ShowAudioOffset();
        s->SetActiveCalibration(false);
    }
}

// Every change of the pending offset comes through here, so value, slider and text agree. The
// slider is set without notifying, or its listener would call back into this method.
void CalibrationControl::SetPending(int ms) {
    pendingMs_ = std::clamp(ms, -kMaxMs, kMaxMs);
    if (auto* s = offsetSlider.get()) s->SetValueWithoutNotify(static_cast<float>(pendingMs_));
    if (offsetText) offsetText->text = SignedMs(pendingMs_);
}

// Restart switches the tap button's shortcuts on; both ends of a round, Finish and a missing clip,
// switch them off.
void CalibrationControl::SetTapKeys(bool on) {
    // Between rounds Up moves the keyboard focus again (to the slider).
    if (auto* b = tapBtn.get())
        for (auto* key : b->gameObject()->GetComponents<Engine::KeyShortcut>()) key->SetEnabled(on);
}

void CalibrationControl::ShowTaps() {
    if (tapsText)
        tapsText->text =
            "Taps: " + std::to_string(taps_.size()) + " / " + std::to_string(beatCount);
}

void CalibrationControl::Update() {
    const double now = TrackTime();
    if (!finished_) {
        Engine::Rect area;
        if (Engine::Input::GetMouseButtonDown(0) && tapBtn &&
            Engine::UI::ScreenRect(tapBtn->gameObject(), area) &&
            area.Contains(Engine::Input::pointerPosition()))
            TapAt(now);
        const auto beats = Beats();
        // Waits one period past the last beat so that a late tap on it still counts: with the
        // default grid the round ends after 9.6 s.
        if (!beats.empty() && now > beats.back() + 60.0 / std::max(1.0f, bpm)) Finish();
    }
    // The mark swells on each beat and settles before the next.
    if (auto* mark = beatMark.get()) {
        const double period = 60.0 / std::max(1.0f, bpm);
        const double since = now - firstBeat;
        const bool playing = !finished_ && since >= 0;
        // Outside a running round the phase is held at a full period, the mark's rest state. On a
        // beat the pulse is 1, giving scale 1.45 and alpha 1; 0.6 s later exp(-4.8) is about
        // 0.008, so scale is near 1 and alpha near 0.5.
        const double phase = playing ? std::fmod(since, period) : period;
        const float pulse = static_cast<float>(std::exp(-phase * 8));
        const float scale = 1 + 0.45f * pulse;
        mark->transform().SetLocalScale({scale, scale, 1});
        mark->color.a = 0.5f + 0.5f * pulse;
    }
}

}  // namespace Bontu::GameUI
