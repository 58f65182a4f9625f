#include "game/maingame/character/BreakApart.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace Bontu::MainGame {

void BreakApart(Engine::GameObject& body, Engine::Vec3 at) {
    for (auto* child : body.children()) Engine::Destroy(child);
    if (auto t = Engine::Resources::LoadTemplate("Characters/Destroy/EffectcharacterDestroy"))
        t->Instantiate(at, nullptr);
}

}  // namespace Bontu::MainGame
