/*
 * Registers the shared trigger base, which adds no behaviour of its own.
 */
#include "game/maingame/level/Trigger.h"

BR_REGISTER_COMPONENT(Trigger)
