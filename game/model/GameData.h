#pragma once
// Saved data version and statistics rows ("GAME_DATA").
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace Bontu::Model {

// One statistics row: 0 total jumps, 1 total attempts, 2 secret coins.
struct StarData {
    int id = 0;
    std::string name;
    int parameter = 0;
    BR_FIELDS(id, name, parameter)
};

class GameData {
public:
    static inline const std::string SAVE_KEY = "GAME_DATA";

    bool genDefault = false;
    float version = 0;
    std::vector<StarData> starData;
    BR_FIELDS(genDefault, version, starData)

    // An unreadable stored text is taken as built for the configured version.
    static GameData Load();
    void Save();
    void SetDefault();
    // Adds the statistics rows a save lacks and resets negative values; logs and saves.
    void Repair();
    // True (and the new version saved) when the configured version differs.
    bool CheckVersion();
    // Counted in memory; SaveJumps (or any save of the record) writes it.
    void UpdateJumpTotal();
    void SaveJumps();
    void UpdateAttempTotal();
    // Row 2 becomes the sum of the levels' coins; saved.
    void GetStar();

private:
    void AddToRow(size_t row, int amount);
    bool unsavedJumps_ = false;
};

}  // namespace Bontu::Model
