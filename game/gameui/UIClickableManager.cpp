/*
 * Registers the component; its behaviour is inline in the header.
 */
#include "game/gameui/UIClickableManager.h"

BR_REGISTER_COMPONENT(UIClickableManager)
