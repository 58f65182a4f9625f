/*
 * Keeps the menu demo supplied with characters by copying a randomly chosen template under this
 * object. Start makes the first character, and CheckPoint calls CreateCharacter again when one
 * arrives at the end. A failed creation is not retried here.
 */
#include "game/mainmenu/CharacterControl.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Bontu::MainMenu {

BR_REGISTER_COMPONENT(Bontu::MainMenu::CharacterControl)

void CharacterControl::Start() { CreateCharacter(); }

// An empty list returns null before the draw, because there would be no index to draw.
Engine::GameObject* CharacterControl::CreateCharacter() {
    if (characterSamples.empty()) return nullptr;
    // Drawn from the templates there are (one per mode when all seven are given).
    const int index = Engine::Random::Range(0, static_cast<int>(characterSamples.size()));
    const auto& sample = characterSamples[static_cast<size_t>(index)];
    // An entry can be in the list and still give no template, so its path is logged to show which
    // one is missing.
    const auto* t = sample.get();
    if (!t) {
        Engine::Log::Warning("menu demo: no character template \"" + sample.path + "\"");
        return nullptr;
    }
    Engine::GameObject* character = t->Instantiate(gameObject());
    // Activated explicitly, so a template kept inactive still gives a running character.
    if (character) character->SetActive(true);
    return character;
}

}  // namespace Bontu::MainMenu
