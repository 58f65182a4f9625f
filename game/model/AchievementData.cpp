#include "game/model/AchievementData.h"

#include "game/config/GameConfig.h"
#include "game/model/SavedRecord.h"

namespace Bontu::Model {

using Config::GameConfig;

AchievementData AchievementData::Load() { return LoadSaved<AchievementData>(SAVE_KEY); }
void AchievementData::Save() { StoreSaved(SAVE_KEY, *this); }

void AchievementData::SetDefault() {
    if (GameConfig::achievementData && !genDefault) {
        genDefault = true;
        achievements = GameConfig::achievementData->achievements;
    }
    Save();
}

}  // namespace Bontu::Model
