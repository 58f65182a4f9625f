#include "game/maingame/portal/TeleportationPortalA.h"

#include "engine/core/World.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/portal/TeleportationPortalB.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::TeleportationPortalA)
BR_REGISTER_COMPONENT(Bontu::MainGame::TeleportationPortalB)

void TeleportationPortalA::Apply(CharacterControlBase& character) {
    auto* lc = LevelController::instance;
    for (auto* exit : Engine::World::Get().FindObjectsOfType<TeleportationPortalB>()) {
        if (exit->groupId != groupId) continue;
        Config::EventsConfig::SetPosTeleportationPortal(true, &exit->transform());
        Engine::Vec3 to = exit->transform().position();
        // The run root comes along, so the character stays where the run carries it.
        if (lc && lc->characterManager) {
            lc->characterManager->Place(&character, {to.x, to.y});
        } else {
            character.transform().SetPosition({to.x, to.y, 0});
        }
        StartCoroutine(BurstLater(&character));
    }
}

Engine::Task TeleportationPortalA::BurstLater(Engine::Ref<CharacterControlBase> character) {
    co_await Engine::Wait::Seconds(0.1);
    if (character) character->OnParticleEffect(true);
}

}  // namespace Bontu::MainGame
