/*
 * Empties a mode's body and spawns the shared effect at the given point.
 */
#include "game/maingame/character/BreakApart.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/maingame/character/Avatar.h"

namespace Bontu::MainGame {

void BreakApart(Engine::GameObject& body, Engine::Vec3 at) {
    for (auto* child : body.children()) Engine::Destroy(child);
    auto t = Engine::Resources::LoadTemplate("Characters/Destroy/EffectcharacterDestroy");
    // A missing template or a failed instance ends the function here, with the body's parts
    // already destroyed.
    Engine::GameObject* effect = t ? t->Instantiate(at, nullptr) : nullptr;
    if (!effect) return;
    // The pieces fly in the character's own colours: colour 1, colour 2, then the glow.
    const auto colors = Avatar::ChosenColors();
    const Engine::Color order[] = {colors.color1, colors.color2, colors.glow};
    size_t i = 0;
    // The index wraps at 3, so a fourth particle system takes colour 1 again.
    for (auto* p : effect->GetComponentsInChildren<Engine::ParticleSystem>())
        p->startColor = order[i++ % 3];
}

}  // namespace Bontu::MainGame
