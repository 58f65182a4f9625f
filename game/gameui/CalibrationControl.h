#pragma once
// The audio calibration panel of the settings: the player taps along to a steady click
// track while a mark pulses on its beats; the average lateness of the taps becomes the
// audio offset, which a slider can also set by hand. Saved only on "Save".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Bontu::GameUI {

class SettingControl;

class CalibrationControl : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Image> beatMark;
    Engine::Ref<Engine::Button> tapBtn;
    Engine::Ref<Engine::Text> tapsText;
    Engine::Ref<Engine::Text> resultText;
    Engine::Ref<Engine::Slider> offsetSlider;
    Engine::Ref<Engine::Text> offsetText;
    Engine::Ref<Engine::Button> saveBtn;
    Engine::Ref<Engine::Button> cancelBtn;
    Engine::Ref<Engine::Button> retryBtn;
    // The click track and its beat grid (as written in its score).
    std::string clipName = "calibrationClick";
    float bpm = 100;
    float firstBeat = 0;
    int beatCount = 16;
    BR_COMPONENT(CalibrationControl, Engine::Component, bg, beatMark, tapBtn, tapsText, resultText,
                 offsetSlider, offsetText, saveBtn, cancelBtn, retryBtn, clipName, bpm, firstBeat,
                 beatCount)

    Engine::Ref<SettingControl> settingControl;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Starts a round: taps cleared, the click track from its start.
    void Restart();
    // A tap heard `seconds` after the click track's first sample was heard.
    void TapAt(double seconds);
    // Ends the round: measures the taps; the offset shown and set on the slider, or none.
    void Finish();
    void OnClickSave();
    void OnClickCancel();

    std::vector<double> Beats() const;
    // "+25 ms", "0 ms", "-40 ms".
    static std::string SignedMs(int ms);
    int taps() const { return static_cast<int>(taps_.size()); }
    bool finished() const { return finished_; }
    std::optional<int> measuredMs() const { return measuredMs_; }
    int pendingMs() const { return pendingMs_; }

private:
    double TrackTime() const;
    void SetPending(int ms);
    void ShowTaps();
    void SetTapKeys(bool on);
    void Close();

    std::vector<double> taps_;
    std::optional<int> measuredMs_;
    int pendingMs_ = 0;
    double heardAt_ = 0;  // unscaled time at which the track's first sample is heard
    uint64_t lastTapFrame_ = ~uint64_t{0};
    int round_ = 0;  // counts Restart calls, to tell a late clip from the current one
    bool finished_ = false;
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
