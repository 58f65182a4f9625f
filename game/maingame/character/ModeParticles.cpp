/*
 * Loads an effect template by path and instantiates it with the given character object, passing
 * null through when loading fails.
 */
#include "game/maingame/character/ModeParticles.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"

namespace Bontu::MainGame {

Engine::GameObject* AddModeParticles(const char* templatePath, Engine::GameObject* character) {
    auto t = Engine::Resources::LoadTemplate(templatePath);
    return t ? t->Instantiate(character) : nullptr;
}

}  // namespace Bontu::MainGame
