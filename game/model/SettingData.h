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
    BR_FIELDS(options, music, sfx, progressBar, genDefault, autoCheckPoint, fullscreen)

    static SettingData Load();
    void Save();
    void SetDefault();
    void UpdateSfx(float value);
    void UpdateMusic(float value);
    // Sets the first option named exactly `nameOption`; an unknown name changes and
    // saves nothing.
    void SetOptionValue(const std::string& nameOption, bool value);
    // The state of the first option named `name`; false for an unknown name.
    bool GetOptionValue(const std::string& name) const;
};

}  // namespace Bontu::Model
