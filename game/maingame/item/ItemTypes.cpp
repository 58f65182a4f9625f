/*
 * Looks up launch velocities and running speeds in the item configuration. Pads and rings share
 * LaunchVelocity, each passing its own rows.
 */
#include "game/maingame/item/ItemTypes.h"

#include <set>

#include "engine/core/Log.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

using Config::GameConfig;

bool LaunchVelocity(const std::vector<Model::ItemData>& rows, int colour,
                    const CharacterControlBase& character, float& velocity) {
    // On every false return `velocity` is left untouched, so callers must test the result.
    if (!character.character) return false;
    int group = character.character->groupId;
    for (const auto& row : rows) {
        if (row.id != colour) continue;
        for (const auto& p : row.parameter)
            if (p.id == group) {
                velocity = character.isSmall() ? p.smallVelocity : p.normalVelocity;
                return true;
            }
        // The first row with the colour decides. If it lacks the group, later rows with the same
        // id are not tried.
        return false;
    }
    return false;
}

float SpeedOf(SPEED speed) {
    const auto& items = GameConfig::ItemDataConfig;
    // Without item configuration the speed is 0, and no warning is logged.
    if (!items) return 0;
    switch (speed) {
        case SPEED::ORANGE:
            return items->speeds.orangeSpeed;
        case SPEED::BLUE:
            return items->speeds.blueSpeed;
        case SPEED::GREEN:
            return items->speeds.greenSpeed;
        case SPEED::PINK:
            return items->speeds.pinkSpeed;
        case SPEED::RED:
            return items->speeds.redSpeed;
    }
    WarnItemOnce("speed changer of unknown colour " + std::to_string(static_cast<int>(speed)) +
                 ": the speed becomes 0");
    return 0;
}

void WarnItemOnce(const std::string& message) {
    static std::set<std::string> said;
    // Messages are compared as whole text, so colours 7 and 8 are each logged once.
    if (said.insert(message).second) Engine::Log::Warning(message);
}

}  // namespace Bontu::MainGame
