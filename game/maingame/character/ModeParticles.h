#pragma once
// The particle effects a mode's body brings: made from their templates under the
// character object, so they follow the run but not the body's turns.
#include "engine/core/GameObject.h"

namespace Bontu::MainGame {

// The new effect object, or nullptr when the template is missing.
Engine::GameObject* AddModeParticles(const char* templatePath, Engine::GameObject* character);

}  // namespace Bontu::MainGame
