#pragma once
// Saved achievement list ("ACHIEVEMENT_DATA").
#include <string>
#include <vector>

#include "game/config/ConfigRecords.h"

namespace Bontu::Model {

class AchievementData {
public:
    static inline const std::string SAVE_KEY = "ACHIEVEMENT_DATA";

    std::vector<Achievement> achievements;
    bool genDefault = false;
    BR_FIELDS(achievements, genDefault)

    static AchievementData Load();
    void Save();
    void SetDefault();
};

}  // namespace Bontu::Model
