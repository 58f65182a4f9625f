/*
 * Registers Face, an empty marker component with no behaviour of its own.
 */
#include "game/maingame/character/Face.h"

BR_REGISTER_COMPONENT(Bontu::MainGame::Face)
