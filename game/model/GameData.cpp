/*
 * Keeps the data version that decides whether saved progress is refilled, and the statistics rows
 * addressed by fixed index. Attempts are saved at once, while jumps only change memory and set a
 * flag until SaveJumps or another save writes them. The coin row is not counted up but recomputed
 * from the levels.
 */
#include "game/model/GameData.h"

#include "engine/core/Log.h"
#include "game/config/GameConfig.h"
#include "game/model/GameManager.h"
#include "game/model/SaturatingAdd.h"
#include "game/model/SavedRecord.h"

namespace Bontu::Model {

using Config::GameConfig;

GameData GameData::Load() {
    bool unreadable = false;
    GameData data = LoadSaved<GameData>(SAVE_KEY, &unreadable);
    // A lost version is no configuration change: the other records keep the progress.
    if (unreadable && GameConfig::gameDataConfig) {
        // With equal versions CheckVersion reports no change, so GameManager does not clear the
        // genDefault flags and the other records are not refilled. The configuration has to be
        // loaded before this runs.
        data.version = GameConfig::gameDataConfig->version;
        SavedRecord::Repaired(SAVE_KEY,
                              "its data version is taken as the configured one, so "
                              "the other records are kept");
    }
    return data;
}
void GameData::Save() {
    // A save writes the whole record, pending jumps included, so nothing is left for SaveJumps.
    unsavedJumps_ = false;
    StoreSaved(SAVE_KEY, *this);
}

bool GameData::CheckVersion() {
    // Any difference counts, a lower configured version as well as a higher one.
    if (!GameConfig::gameDataConfig || version == GameConfig::gameDataConfig->version) return false;
    Engine::Log::Info("LOAD DEFAULT");
    // Storing the version makes a second call return false, so the caller must act on the first
    // true.
    version = GameConfig::gameDataConfig->version;
    Save();
    return true;
}

void GameData::SetDefault() {
    if (GameConfig::gameDataConfig && !genDefault) {
        // After a version change the old rows are still here; without clearing, the new ones would
        // follow them and the fixed row numbers would address old rows.
        starData.clear();
        const auto& stats = GameConfig::gameDataConfig->stats;
        for (size_t i = 0; i < stats.size(); ++i)
            starData.push_back({static_cast<int>(i), stats[i], 0});
        genDefault = true;
    }
    Save();
}

void GameData::Repair() {
    const auto& config = GameConfig::gameDataConfig;
    // A record not filled yet is left to SetDefault, which builds the rows from scratch.
    if (!config || !genDefault) return;
    SavedRecord::Repairs repaired(SAVE_KEY);
    // Starts at the first missing index, so existing counts stay and each new row's id equals its
    // position: two saved rows of three configured ones add only row 2.
    for (size_t i = starData.size(); i < config->stats.size(); ++i) {
        repaired("starData[" + std::to_string(i) + "] is missing; added with 0");
        starData.push_back({static_cast<int>(i), config->stats[i], 0});
    }
    for (size_t i = 0; i < starData.size(); ++i)
        if (starData[i].parameter < 0) {
            repaired("starData[" + std::to_string(i) + "].parameter " +
                     std::to_string(starData[i].parameter) + " is negative; set to 0");
            starData[i].parameter = 0;
        }
    if (repaired.any()) Save();
}

void GameData::AddToRow(size_t row, int amount) {
    // A count for a row the record does not have is dropped.
    if (row < starData.size())
        starData[row].parameter = SaturatingAdd(starData[row].parameter, amount);
}

void GameData::UpdateJumpTotal() {
    AddToRow(0, 1);
    unsavedJumps_ = true;
}

void GameData::SaveJumps() {
    // The flag avoids rewriting the record when no jump was counted since the last save.
    if (unsavedJumps_) Save();
}

void GameData::UpdateAttempTotal() {
    AddToRow(1, 1);
    Save();
}

// Summing afresh makes repeated calls give the same result: levels with 3, 0 and 2 coins give 5
// each time.
void GameData::GetStar() {
    int total = 0;
    for (const auto& level : GameManager::Instance().levelData.leveldatas)
        total = SaturatingAdd(total, level.coin);
    if (starData.size() > 2) starData[2].parameter = total;
    Save();
}

}  // namespace Bontu::Model
