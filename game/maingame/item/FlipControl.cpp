/*
 * Registers the component whose flip value the jump rings inherit.
 */
#include "game/maingame/item/FlipControl.h"

BR_REGISTER_COMPONENT(FlipControl)
