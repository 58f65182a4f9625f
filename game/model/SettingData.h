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
    // The desktop window as the player left it: its windowed size (0 until saved) and
    // place, and whether frames wait for the display's refresh.
    int windowWidth = 0, windowHeight = 0;
    int windowX = 0, windowY = 0;
    bool windowPlaced = false;
    bool vsync = true;
    BR_FIELDS(options, music, sfx, progressBar, genDefault, autoCheckPoint, fullscreen,
              audioOffsetMs, windowWidth, windowHeight, windowX, windowY, windowPlaced, vsync)

    static constexpr int kMaxAudioOffsetMs = 500;

    // The volume a slider position stands for, 0 to 1. The first two per cent of the
    // slider are off, so its left end (a pixel short of it, or the arrow keys' rounding)
    // is silence, not a whisper.
    static float Volume(float sliderValue);

    static SettingData Load();
    // The stored settings read without repairing anything (the window's before
    // start-up); the defaults when absent or unreadable.
    static SettingData Peek();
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
