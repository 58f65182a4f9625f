/*
 * Registers two data-only components; neither overrides an engine callback.
 */
#include "game/maingame/level/EditorMarkers.h"

BR_REGISTER_COMPONENT(LinkTrigger)
BR_REGISTER_COMPONENT(Layer)
