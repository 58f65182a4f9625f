#pragma once
// The break-apart of a mode's body at game over: the body's parts go and the shared
// break-apart effect is left, with no parent, where the character was: its pieces in the
// player's colours.
#include "engine/core/GameObject.h"

namespace Bontu::MainGame {

void BreakApart(Engine::GameObject& body, Engine::Vec3 at);

}  // namespace Bontu::MainGame
