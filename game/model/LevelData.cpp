/*
 * Tracks the current level and the player's results per level, and keeps the saved list in line
 * with the configured one. Entries are matched by position: Repair takes each level's description
 * from the configuration and the results from the save. During play, jumps are counted in memory
 * here and in GameData, and SetPointLevel or SaveJumps writes them; attempts are written at once.
 */
#include "game/model/LevelData.h"

#include <algorithm>
#include <utility>

#include "engine/core/Json.h"
#include "game/config/GameConfig.h"
#include "game/model/GameManager.h"
#include "game/model/SaturatingAdd.h"
#include "game/model/SavedRecord.h"

namespace Bontu::Model {

using Config::GameConfig;

LevelData LevelData::Load() { return LoadSaved<LevelData>(SAVE_KEY); }
void LevelData::Save() {
    unsavedJumps_ = false;
    StoreSaved(SAVE_KEY, *this);
}

void LevelData::SetDefault() {
    // The selection goes back to the first level on each call, even when the levels themselves are
    // already filled.
    currentLevel = 0;
    if (GameConfig::levelConfigData && !genDefault) {
        genDefault = true;
        leveldatas = GameConfig::levelConfigData->leveldata;
    }
    Save();
}

void LevelData::Repair() {
    const auto& config = GameConfig::levelConfigData;
    if (!config) return;
    SavedRecord::Repairs repaired(SAVE_KEY);
    const auto& levels = config->leveldata;
    // Surplus levels are cut first because the loop below reads levels[i] for every saved entry.
    if (leveldatas.size() > levels.size()) {
        repaired("leveldatas holds " + std::to_string(leveldatas.size()) + " levels, the game " +
                 std::to_string(levels.size()) + "; the ones past the last level are removed");
        leveldatas.resize(levels.size());
    }
    auto isGroup = [](int id) {
        // Without the group configuration no id can be judged, so all are accepted.
        if (!GameConfig::characterGroupData) return true;
        for (const auto& g : GameConfig::characterGroupData->characterGroups)
            if (g.id == id) return true;
        return false;
    };
    bool refreshed = false;
    for (size_t i = 0; i < leveldatas.size(); ++i) {
        auto& saved = leveldatas[i];
        const auto& configured = levels[i];
        // A level's own facts (title, start mode, look, whether it has shipped) are the
        // game's: a save made before a level shipped must not keep it hidden or stale.
        // The player's results in it are kept.
        leveldata facts = configured;
        // The saved id is carried over although it is not a result, so that a wrong one is still
        // seen and reported by the id check below.
        facts.id = saved.id;
        facts.totalAttempt = saved.totalAttempt;
        facts.totalJump = saved.totalJump;
        facts.normalMode = saved.normalMode;
        facts.practiceMode = saved.practiceMode;
        facts.coin = saved.coin;
        // Comparing the JSON text covers every field that is written, without a list of them here.
        // A difference alone is saved but not reported as a repair.
        if (Engine::Json::ToJson(facts) != Engine::Json::ToJson(saved)) {
            saved = std::move(facts);
            refreshed = true;
        }
        std::string where = "leveldatas[" + std::to_string(i) + "].";
        // Builds the message before assigning, since value refers to the saved field and the old
        // number is quoted.
        auto reset = [&](const char* field, int& value, int to, const char* why) {
            repaired(where + field + " " + std::to_string(value) + " " + why + "; set to " +
                     std::to_string(to));
            value = to;
        };
        if (saved.id != configured.id) reset("id", saved.id, configured.id, "is not this level");
        if (!isGroup(saved.characterId))
            reset("characterId", saved.characterId, configured.characterId,
                  "is not a character group");
        // A best of 130 becomes 100 and -5 becomes 0; values already from 0 to 100 are left alone.
        for (auto [field, value] : {std::pair<const char*, int*>{"normalMode", &saved.normalMode},
                                    {"practiceMode", &saved.practiceMode}})
            if (*value < 0 || *value > 100)
                reset(field, *value, std::clamp(*value, 0, 100), "is not a per cent");
        // Counters have no upper limit here, only a floor of 0.
        for (auto [field, value] :
             {std::pair<const char*, int*>{"totalAttempt", &saved.totalAttempt},
              {"totalJump", &saved.totalJump},
              {"coin", &saved.coin}})
            if (*value < 0) reset(field, *value, 0, "is negative");
    }
    // Appended after the loop, so fresh entries are plain copies of the configuration, and the
    // references used above are not invalidated by growth.
    for (size_t i = leveldatas.size(); i < levels.size(); ++i) {
        repaired("leveldatas[" + std::to_string(i) + "] is missing; added from the configuration");
        leveldatas.push_back(levels[i]);
    }
    // Checked last because the number of levels is final only now. With no levels at all it
    // becomes 0, and GetLevel still returns null.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(leveldatas.size())) {
        repaired("currentLevel " + std::to_string(currentLevel) + " is not a level; set to 0");
        currentLevel = 0;
    }
    if (repaired.any() || refreshed) Save();
}

// The pointer leads into leveldatas, so it must not be kept across a refill or repair that can
// replace or resize the list.
leveldata* LevelData::GetLevel() {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(leveldatas.size())) return nullptr;
    return &leveldatas[static_cast<size_t>(currentLevel)];
}

// The index is stored unchecked; one out of range makes GetLevel return null, and the counters
// then skip the level.
void LevelData::SetLevel(int value) {
    currentLevel = value;
    Save();
}

// The overall total counts even when no level is selected. Nothing is written here, so a jump
// costs no save during play.
void LevelData::UpdateJump() {
    if (auto* level = GetLevel()) level->totalJump = SaturatingAdd(level->totalJump, 1);
    GameManager::Instance().gameData.UpdateJumpTotal();
    unsavedJumps_ = true;
}

void LevelData::SaveJumps() {
    if (unsavedJumps_) Save();
    // GameData has its own pending flag, so it is asked even if this record has nothing to write.
    GameManager::Instance().gameData.SaveJumps();
}

// Both records are saved here, which also writes any jumps waiting in them.
void LevelData::UpdateAttamp() {
    if (auto* level = GetLevel()) level->totalAttempt = SaturatingAdd(level->totalAttempt, 1);
    GameManager::Instance().gameData.UpdateAttempTotal();
    Save();
}

bool LevelData::SetPointLevel(int point, bool normalMode, int coin) {
    leveldata* level = GetLevel();
    if (!level) {
        // Even without a level, GameData may hold counted jumps that must be written.
        SaveJumps();
        return false;
    }
    // More coins and a new best of the same result are written together.
    bool moreCoins = normalMode && level->coin < coin;
    if (moreCoins) level->coin = coin;
    // A reference, so the comparison and assignment below act on the best of the mode played; the
    // other mode is untouched.
    int& best = normalMode ? level->normalMode : level->practiceMode;
    // Only a higher result counts: with a best of 40, 55 is stored and 40 again is not.
    bool newBest = best < point;
    if (newBest) best = point;
    if (moreCoins || newBest) Save();
    // A result ends an attempt or the level: the attempt's jumps are saved with it.
    SaveJumps();
    // More coins alone are saved but still return false.
    return newBest;
}

}  // namespace Bontu::Model
