#pragma once
// Saved level list with the player's results, and the chosen level ("PLAYER_DATA").
#include <string>
#include <vector>

#include "game/config/ConfigRecords.h"

namespace Bontu::Model {

class LevelData {
public:
    static inline const std::string SAVE_KEY = "PLAYER_DATA";

    std::vector<leveldata> leveldatas;
    bool genDefault = false;
    int currentLevel = 0;
    BR_FIELDS(leveldatas, genDefault, currentLevel)

    static LevelData Load();
    void Save();
    void SetDefault();
    // Matches the saved level list to the configured levels: level and group ids that
    // the configuration does not have, per cents outside 0..100, negative counters and
    // a chosen level outside the list are repaired; logs and saves each repair.
    void Repair();

    // The record at currentLevel, or null when there is none.
    leveldata* GetLevel();
    leveldata* GetLevelData() { return GetLevel(); }
    void SetLevel(int value);
    // Counts a jump in memory (here and in the statistics): a jump is no moment for a
    // file write. SaveJumps, or any save of the record, writes it.
    void UpdateJump();
    // Saves this record and the statistics when they hold jumps not yet saved.
    void SaveJumps();
    void UpdateAttamp();
    // Records a result of the current level, saved with the jumps not yet saved; true
    // for a new best per cent.
    bool SetPointLevel(int point, bool normalMode, int coin);

private:
    bool unsavedJumps_ = false;
};

}  // namespace Bontu::Model
