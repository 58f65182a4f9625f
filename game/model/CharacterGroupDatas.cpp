#include "game/model/CharacterGroupDatas.h"

#include <cmath>

#include "game/config/GameConfig.h"
#include "game/model/SavedRecord.h"

namespace Bontu::Model {

using Config::GameConfig;

CharacterGroupDatas CharacterGroupDatas::Load() { return LoadSaved<CharacterGroupDatas>(SAVE_KEY); }
void CharacterGroupDatas::Save() { StoreSaved(SAVE_KEY, *this); }

void CharacterGroupDatas::SetDefault() {
    const auto& config = GameConfig::characterModelData;
    if (!config || genDefault) return;
    genDefault = true;
    _characters = config->characterGroups;
    for (float c : config->unLockColors)
        // Out-of-range values (rejected by the loader) are not converted.
        unlock.push_back(std::fabs(c) < 2.0e9f ? static_cast<int>(std::trunc(c)) : 0);
    if (config->unLockColors.size() > 3 && unlock.size() > 4) {
        currentColor1 = unlock[0];
        currentColor2 = unlock[1];
        glow = unlock[4];
    }
    Save();
}

void CharacterGroupDatas::SelectCharacterItem(int groupId, int characterId) {
    if (groupId < 0 || groupId >= static_cast<int>(_characters.size())) return;
    _characters[static_cast<size_t>(groupId)].currentId = characterId;
    Save();
}

}  // namespace Bontu::Model
