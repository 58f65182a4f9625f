#include "game/model/LevelData.h"

#include "game/config/GameConfig.h"
#include "game/model/GameManager.h"
#include "game/model/SavedRecord.h"

namespace Bontu::Model {

using Config::GameConfig;

LevelData LevelData::Load() { return LoadSaved<LevelData>(SAVE_KEY); }
void LevelData::Save() { StoreSaved(SAVE_KEY, *this); }

void LevelData::SetDefault() {
    currentLevel = 0;
    if (GameConfig::levelConfigData && !genDefault) {
        genDefault = true;
        leveldatas = GameConfig::levelConfigData->leveldata;
    }
    Save();
}

leveldata* LevelData::GetLevel() {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(leveldatas.size())) return nullptr;
    return &leveldatas[static_cast<size_t>(currentLevel)];
}

void LevelData::SetLevel(int value) {
    currentLevel = value;
    Save();
}

void LevelData::UpdateJump() {
    if (auto* level = GetLevel()) ++level->totalJump;
    GameManager::Instance().gameData.UpdateJumpTotal();
    Save();
}

void LevelData::UpdateAttamp() {
    if (auto* level = GetLevel()) ++level->totalAttempt;
    GameManager::Instance().gameData.UpdateAttempTotal();
    Save();
}

bool LevelData::SetPointLevel(int point, bool normalMode, int coin) {
    leveldata* level = GetLevel();
    if (!level) return false;
    // More coins and a new best of the same result are written together.
    bool moreCoins = normalMode && level->coin < coin;
    if (moreCoins) level->coin = coin;
    int& best = normalMode ? level->normalMode : level->practiceMode;
    bool newBest = best < point;
    if (newBest) best = point;
    if (moreCoins || newBest) Save();
    return newBest;
}

}  // namespace Bontu::Model
