/*
 * Registers the placeable speed changer; all behaviour comes from its base.
 */
#include "game/maingame/item/SpeedControl.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::SpeedControl)

}  // namespace Bontu::MainGame
