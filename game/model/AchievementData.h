#pragma once
// Saved achievement list ("ACHIEVEMENT_DATA").
#include <string>
#include <vector>

#include "game/config/ConfigRecords.h"

namespace Bontu::Model {

class LevelData;
class GameData;
class CharacterGroupDatas;

// What the achievements are measured on, taken from the saved records.
struct AchievementFacts {
    std::vector<int> normalBest;    // best normal-mode per cent of each level id
    std::vector<int> practiceBest;  // best practice-mode per cent of each level id
    int jumps = 0, attempts = 0, coins = 0;
    bool painted = false;
    static AchievementFacts From(const LevelData& levels, const GameData& game,
                                 const CharacterGroupDatas& characters);
};

class AchievementData {
public:
    static inline const std::string SAVE_KEY = "ACHIEVEMENT_DATA";

    std::vector<Achievement> achievements;
    bool genDefault = false;
    BR_FIELDS(achievements, genDefault)

    static AchievementData Load();
    void Save();
    void SetDefault();
    // Per cent reached of one achievement by its goal (0 to 100; 0 for an unknown goal).
    static int Progress(const Achievement& rule, const AchievementFacts& facts);
    // Brings every achievement's progress up to date with the facts, by the goal the
    // configuration gives its id (or its own); saves when any changed.
    bool UpdateProgress(const AchievementFacts& facts);
};

}  // namespace Bontu::Model
