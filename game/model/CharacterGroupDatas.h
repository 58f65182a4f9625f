#pragma once
// Saved character selection per group and the chosen palette colours ("CHARACTER").
#include <string>
#include <vector>

#include "game/config/ConfigRecords.h"

namespace Bontu::Model {

class CharacterGroupDatas {
public:
    static inline const std::string SAVE_KEY = "CHARACTER";

    bool genDefault = false;
    bool isGlow = false;
    std::vector<_Character> _characters;
    int currentColor1 = 0;
    int currentColor2 = 0;
    int glow = 0;
    std::vector<int> unlock;
    BR_FIELDS(genDefault, isGlow, _characters, currentColor1, currentColor2, glow, unlock)

    static CharacterGroupDatas Load();
    void Save();
    void SetDefault();
    // Puts saved palette indices, group ids and selected items that the configuration
    // does not have back to their configured defaults; logs and saves each repair.
    void Repair();
    // Selects item `characterId` of group `groupId`; an unknown group is ignored.
    void SelectCharacterItem(int groupId, int characterId);
};

}  // namespace Bontu::Model
