/*
 * Moves the entering character to the exit with the same group number, clears the trails and
 * schedules a particle burst. Exits are looked up in the world at the moment of entry. When none
 * matches, the character stays where it is, though the base class still counts the portal as
 * fired.
 */
#include "game/maingame/portal/TeleportationPortalA.h"

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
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
        // This has to follow the move: a trail cleared beforehand would still join the old place
        // to the new one.
        ClearTrails(character);
        StartCoroutine(BurstLater(&character));
    }
}

void TeleportationPortalA::ClearTrails(CharacterControlBase& character) {
    // The run root carries every character on it across the jump.
    auto* run = character.characterRun.get();
    Engine::GameObject* carried = run ? run->gameObject() : character.gameObject();
    for (auto* trail : carried->GetComponentsInChildren<Engine::TrailRenderer>(true))
        trail->Clear();
}

Engine::Task TeleportationPortalA::BurstLater(Engine::Ref<CharacterControlBase> character) {
    // The character can be destroyed during this wait, for instance when a mode portal replaces
    // it, so the reference is tested afterwards.
    co_await Engine::Wait::Seconds(0.1);
    if (character) character->OnParticleEffect(true);
}

}  // namespace Bontu::MainGame
