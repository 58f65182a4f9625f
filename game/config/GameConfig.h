#pragma once
// What the parts of the game share: the configuration records loaded at start-up, the
// audio manager, and the state of the level being played (practice mode, checkpoints,
// counters, wall mode, game over). Static only; lives for the whole process.
#include <memory>
#include <string>
#include <vector>

#include "game/config/ConfigRecords.h"
#include "game/config/LevelState.h"

namespace Bontu::Audio {
class AudioManager;
}

namespace Bontu::Config {

class GameConfig {
public:
    GameConfig() = delete;

    static inline Audio::AudioManager* audioManager = nullptr;
    static inline std::shared_ptr<Model::CharacterModelData> characterModelData;
    static inline std::shared_ptr<Model::LevelConfigData> levelConfigData;
    static inline std::shared_ptr<Model::GameDataConfig> gameDataConfig;
    static inline std::shared_ptr<Model::AchievementDataConfig> achievementData;
    static inline std::shared_ptr<GameUI::TutorialDataConfig> tutorialDataConfig;
    static inline std::shared_ptr<Model::CharacterDataConfig> characterGroupData;
    static inline std::shared_ptr<Model::ItemDataConfig> ItemDataConfig;
    static inline std::shared_ptr<Levesldata> levesldata;
    static inline std::shared_ptr<BeginPoint> beginPoint;
    static inline std::vector<CheckPointData> checkPointData;
    static inline int checkPointId = 0;
    static inline bool checkpoint = false;
    static inline TRANSITION_MODE wallCurrentMode = TRANSITION_MODE::MODE_1;
    static inline int attemp = 0;
    static inline int jumpCount = 0;
    static inline int coinCount = 0;
    static inline std::string autoRetry = "Auto_Retry";
    static inline std::string autoCheckpoint = "Auto_Checkpoints";
    static inline bool gameOver = false;

    // Zeroes the jump, coin and attempt counters (each level start).
    static void ResetLevel();
    // Counts a jump: the level's and the statistics' totals (both saved), then jumpCount.
    static void JumpCountUp();
    static void ClearCheckPoint();
    // Time scale 0 and all audio paused, or time scale 1 and audio resumed.
    static void SetPauseGame(bool val);
    // The configuration's own entry for a vehicle mode, prepared for use; null when the
    // configuration is not loaded or no entry has that id.
    static std::shared_ptr<Model::CharacterGroupData> FindGroup(int groupid);
    // Opens the makers' web site (the configured one only).
    static void OnMoreGame();

    // Puts every field back to its first-use value (tests).
    static void ResetAll();
};

}  // namespace Bontu::Config
