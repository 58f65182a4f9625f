/*
 * Holds the player's chosen items and colours and keeps them consistent with the configured groups
 * and palette. SetDefault fills the record once from the configuration; Repair then compares it
 * with the current configuration, entry by entry, and corrects what no longer fits. Groups are
 * matched by position in the list, not by id. Repair gathers its corrections and saves once at the
 * end.
 */
#include "game/model/CharacterGroupDatas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "game/config/GameConfig.h"
#include "game/model/SavedRecord.h"

namespace Bontu::Model {

using Config::GameConfig;

CharacterGroupDatas CharacterGroupDatas::Load() { return LoadSaved<CharacterGroupDatas>(SAVE_KEY); }
void CharacterGroupDatas::Save() { StoreSaved(SAVE_KEY, *this); }

void CharacterGroupDatas::SetDefault() {
    const auto& config = GameConfig::characterModelData;
    // Unlike a first fill, a record already filled is left alone and not written again.
    if (!config || genDefault) return;
    genDefault = true;
    _characters = config->characterGroups;
    // The cast drops the fraction, so 3.9 becomes 3. NaN fails the comparison as well and becomes
    // 0, since converting it to int would be undefined.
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

// groupId is used as the index into _characters, while characterId is stored as given; Repair
// replaces one outside the group's length when it next runs.
void CharacterGroupDatas::SelectCharacterItem(int groupId, int characterId) {
    if (groupId < 0 || groupId >= static_cast<int>(_characters.size())) return;
    _characters[static_cast<size_t>(groupId)].currentId = characterId;
    Save();
}

// Needs the loaded configuration, and does nothing without it.
void CharacterGroupDatas::Repair() {
    const auto& config = GameConfig::characterModelData;
    if (!config) return;
    SavedRecord::Repairs repaired(SAVE_KEY);
    const int colours = static_cast<int>(config->colors.size());
    auto inPalette = [&](int index) { return index >= 0 && index < colours; };
    // The configured start colours; the loader checked they are palette indices.
    auto configured = [&](size_t i) {
        return config->unLockColors.size() > 3 ? static_cast<int>(config->unLockColors[i]) : 0;
    };
    // With an empty palette every index would count as wrong, so the colours are left as they are.
    if (colours > 0) {
        const std::tuple<const char*, int*, size_t> chosen[] = {
            {"currentColor1", &currentColor1, 0},
            {"currentColor2", &currentColor2, 1},
            {"glow", &glow, 4}};
        // Each value is a pointer to the member, so the assignment changes the record itself; the
        // message is built first because it quotes the old value.
        for (auto [name, value, slot] : chosen)
            if (!inPalette(*value)) {
                int to = configured(slot);
                repaired(std::string(name) + " " + std::to_string(*value) +
                         " is not a palette index (" + std::to_string(colours) +
                         " colours); set to " + std::to_string(to));
                *value = to;
            }
        size_t before = unlock.size();
        // Removes entries in place and keeps the order of the rest, which matters because the
        // first unlocked colours are read by position elsewhere.
        std::erase_if(unlock, [&](int index) { return !inPalette(index); });
        if (unlock.size() != before)
            repaired("unlock held " + std::to_string(before - unlock.size()) +
                     " entries that are not palette indices; removed");
    }
    const auto& groups = config->characterGroups;
    // Walks the configured groups, so saved entries beyond the last configured one are not
    // touched.
    for (size_t i = 0; i < groups.size(); ++i) {
        std::string where = "_characters[" + std::to_string(i) + "]";
        if (i >= _characters.size()) {
            repaired(where + " is missing; added from the configuration");
            // Every earlier index exists by now, so the new entry lands exactly at index i. It is
            // a copy of the configured group and skips the checks below.
            _characters.push_back(groups[i]);
            continue;
        }
        auto& saved = _characters[i];
        if (saved.id != groups[i].id) {
            // The report comes before the assignment, as it has to name the old id.
            repaired(where + ".id " + std::to_string(saved.id) + " is not group " +
                     std::to_string(groups[i].id) + "; set to it");
            saved.id = groups[i].id;
        }
        // A newer configuration with more (or fewer) designs reaches saves made before it:
        // the group is the configured one, and nothing unlocked is taken away.
        if (saved.length != groups[i].length || saved.name != groups[i].name) {
            repaired(where + " (" + saved.name + ", " + std::to_string(saved.length) +
                     " items) is group " + groups[i].name + " of " +
                     std::to_string(groups[i].length) + " items; set to it");
            // The length must be updated before the unlock count is worked out, because it is the
            // upper limit there.
            saved.length = groups[i].length;
            saved.name = groups[i].name;
            saved.isCharacter = groups[i].isCharacter;
        }
        // Takes the larger of saved and configured counts, within the group's length. With 3
        // configured and 12 items, a saved 1 becomes 3, 5 stays 5 and 20 becomes 12.
        int unlocked =
            std::clamp(std::max(saved.unlockCount, groups[i].unlockCount), 0, saved.length);
        if (saved.unlockCount != unlocked) {
            repaired(where + ".unlockCount " + std::to_string(saved.unlockCount) + " set to " +
                     std::to_string(unlocked));
            saved.unlockCount = unlocked;
        }
        // Valid items run from 0 to length - 1, so in a group of 12 a saved 12 goes back to the
        // configured item.
        if (saved.currentId < 0 || saved.currentId >= groups[i].length) {
            repaired(where + ".currentId " + std::to_string(saved.currentId) +
                     " is not one of the group's " + std::to_string(groups[i].length) +
                     " items; set to " + std::to_string(groups[i].currentId));
            saved.currentId = groups[i].currentId;
        }
    }
    // Nothing is written when every value already fitted.
    if (repaired.any()) Save();
}

}  // namespace Bontu::Model
