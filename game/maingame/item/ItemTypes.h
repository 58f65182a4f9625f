#pragma once
// The colours and looks of the level items, and the launch strength a pad or ring of a
// colour gives a character of its vehicle group and size.
#include <string>
#include <vector>

#include "game/config/ConfigRecords.h"
#include "game/config/LevelState.h"

namespace Bontu::MainGame {

class CharacterControlBase;

enum class PAD : int { MAGENTA = 0, YELLOW = 1, CYAN = 2, RED = 3 };
enum class RING : int { MAGENTA = 0, YELLOW = 1, CYAN = 2, RED = 3, GREEN = 4, BLACK = 5 };
enum class POINTER : int { GREEN = 0, MAGENTA = 1 };
enum class COIN : int { STAR_GOLD = 0, COIN_SILVER = 1, STAR_THIN = 2, COIN_THIN = 3 };

// The launch velocity of the first row of `rows` with id `colour`, for the character's
// vehicle group and size. False when there is no row or no entry for the group.
bool LaunchVelocity(const std::vector<Model::ItemData>& rows, int colour,
                    const CharacterControlBase& character, float& velocity);

// The configured running speed of a speed changer's colour; 0 for a value outside SPEED.
float SpeedOf(SPEED speed);

// Logs a fallback for bad item data once per message for the whole run.
void WarnItemOnce(const std::string& message);

}  // namespace Bontu::MainGame
