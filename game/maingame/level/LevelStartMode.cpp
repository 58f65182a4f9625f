/*
 * Registers LevelStartMode as a component; the type itself holds only data.
 */
#include "game/maingame/level/LevelStartMode.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::LevelStartMode)

}  // namespace Bontu::MainGame
