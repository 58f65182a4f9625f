#pragma once
// The saved-progress root: the five records, created on first use and kept for the
// whole process. Every record writes itself through after each change, but for the
// jump counters, which are written with the level's results (LevelData::SaveJumps).
#include <memory>
#include <string>

#include "game/model/AchievementData.h"
#include "game/model/CharacterGroupDatas.h"
#include "game/model/GameData.h"
#include "game/model/LevelData.h"
#include "game/model/SettingData.h"

namespace Bontu::Model {

// The rating prompt's integers in the same store; each write is saved at once.
struct RateValues {
    static inline const std::string HasShownRatePopup = "HasShownRatePopup";
    static inline const std::string FirstOpen = "FirstOpen";
    static inline const std::string HomeVisitCount = "HomeVisitCount";
    static int Get(const std::string& key);
    static void Set(const std::string& key, int value);
};

class GameManager {
public:
    CharacterGroupDatas characterData;
    LevelData levelData;
    GameData gameData;
    AchievementData achievementData;
    SettingData settingData;
    // True once characterData has been loaded (it always is after Load()).
    bool hasCharacterData = false;

    // The root, loaded from the settings store on first use.
    static GameManager& Instance();
    static std::unique_ptr<GameManager> Load();
    // Clears every genDefault when the configured data version changed.
    void CheckVersion();
    // Fills every record that is not filled yet and saves them all.
    void SetDefault();
    // Repairs saved values that index the configuration (after SetDefault), so that a
    // damaged save never stops the game.
    void Repair();

    // Forgets the root so that the next Instance() loads again (tests).
    static void ResetInstance();

private:
    static inline std::unique_ptr<GameManager> _instance;
};

}  // namespace Bontu::Model
