#pragma once
// Saved volumes and on/off options ("SETTING_DATA").
#include <string>
#include <vector>

#include "game/config/ConfigRecords.h"

namespace Bontu::Model {

class SettingData {
public:
    static inline const std::string SAVE_KEY = "SETTING_DATA";

    std::vector<Option> options;
    float music = 0;
    float sfx = 0;
    bool progressBar = false;
    bool genDefault = false;
    bool autoCheckPoint = false;
    bool fullscreen = false;  // the desktop window's mode, switched by F11
    // How much earlier the music plays than the run, in milliseconds, for an audio
    // device that is heard late; within kMaxAudioOffsetMs either way.
    int audioOffsetMs = 0;
    BR_FIELDS(options, music, sfx, progressBar, genDefault, autoCheckPoint, fullscreen,
              audioOffsetMs)

    static constexpr int kMaxAudioOffsetMs = 500;

    // The volume a slider position stands for, 0 to 1. The first two per cent of the
    // slider are off, so its left end (a pixel short of it, or the arrow keys' rounding)
    // is silence, not a whisper.
    static float Volume(float sliderValue);

    static SettingData Load();
    void Save();
    void SetDefault();
    // Store Volume(value) and apply it to the effect or music source.
    void UpdateSfx(float value);
    void UpdateMusic(float value);
    // Stores the offset within the limits and saves it; "" or, when it had to be
    // clamped, a message saying so.
    std::string SetAudioOffset(double ms);
    // Sets the first option named exactly `nameOption`; an unknown name changes and
    // saves nothing.
    void SetOptionValue(const std::string& nameOption, bool value);
    // The state of the first option named `name`; false for an unknown name.
    bool GetOptionValue(const std::string& name) const;
};

}  // namespace Bontu::Model
