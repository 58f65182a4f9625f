/*
 * Registers the ball's dust component; its behaviour comes from its base class.
 */
#include "game/maingame/character/BallParticle.h"

BR_REGISTER_COMPONENT(Bontu::MainGame::BallParticle)
