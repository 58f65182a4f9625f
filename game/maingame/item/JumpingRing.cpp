/*
 * Registers the placeable ring; all behaviour comes from its base.
 */
#include "game/maingame/item/JumpingRing.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::JumpingRing)

}  // namespace Bontu::MainGame
