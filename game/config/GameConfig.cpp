/*
 * Resets and updates the shared level state, and switches the engine-wide pause. Everything here
 * works on static fields, so a change is visible to all readers at once and lasts until something
 * resets it. A group lookup hands out an entry inside the loaded configuration, so it works only
 * once that record is in place.
 */
#include "game/config/GameConfig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/model/GameManager.h"
#include "game/utilities/LinkOpener.h"

namespace Bontu::Config {

void GameConfig::ResetLevel() {
    jumpCount = 0;
    coinCount = 0;
    attemp = 0;
}

void GameConfig::JumpCountUp() {
    Model::GameManager::Instance().levelData.UpdateJump();
    ++jumpCount;
}

void GameConfig::ClearCheckPoint() {
    // The checkpoint flag is left as it stands; of the resets here, only ResetAll turns it off.
    checkPointId = 0;
    checkPointData.clear();
}

void GameConfig::SetPauseGame(bool val) {
    Engine::Time::SetTimeScale(val ? 0.0f : 1.0f);
    Engine::AudioListener::SetPause(val);
}

std::shared_ptr<Model::CharacterGroupData> GameConfig::FindGroup(int groupid) {
    if (!characterGroupData) return nullptr;
    for (auto& group : characterGroupData->characterGroups)
        if (group.id == groupid) {
            // Runs on each successful lookup, not just the first, and prepares the entry in place.
            group.Init(group);
            // Shares ownership of the configuration: the entry itself, not a copy.
            return std::shared_ptr<Model::CharacterGroupData>(characterGroupData, &group);
        }
    return nullptr;
}

void GameConfig::OnMoreGame() { Utilities::LinkOpener::Open(Utilities::LinkOpener::WebSite()); }

void GameConfig::ResetAll() {
    // A raw pointer is merely forgotten here, while the shared records below are freed once their
    // last holder lets go.
    audioManager = nullptr;
    characterModelData.reset();
    levelConfigData.reset();
    gameDataConfig.reset();
    achievementData.reset();
    tutorialDataConfig.reset();
    characterGroupData.reset();
    ItemDataConfig.reset();
    levesldata.reset();
    beginPoint.reset();
    checkPointData.clear();
    checkPointId = 0;
    checkpoint = false;
    wallCurrentMode = TRANSITION_MODE::MODE_1;
    attemp = 0;
    jumpCount = 0;
    coinCount = 0;
    autoRetry = "Auto_Retry";
    autoCheckpoint = "Auto_Checkpoints";
    gameOver = false;
}

}  // namespace Bontu::Config
