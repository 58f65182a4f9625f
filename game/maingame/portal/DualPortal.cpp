#include "game/maingame/portal/DualPortal.h"

#include "engine/core/World.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/level/LevelController.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::DualPortal)

using Config::GameConfig;

void PointCameraAtBand() {
    auto& level = GameConfig::levesldata;
    if (level && level->groundFix.lock_y) {
        LevelController::UpdateFixedCamera(level->groundFix.fixedPosition);
    } else {
        LevelController::UpdateCamera();
    }
}

void DualPortal::Apply(CharacterControlBase& character) {
    if (portalMode == PORTALMODE::IN) {
        Split(character);
    } else {
        Merge(character);
    }
}

void DualPortal::Split(CharacterControlBase& character) {
    // A second split while a twin runs would leave the first twin without a partner.
    if (LevelController::cloneCharacter) return;
    character.ResetGravity();
    character.SetDirection();
    LevelController::ResetPosCharacter();
    CharacterControlBase* twin = character.Clone();
    if (!twin) return;
    // Both share the run root: it moves to the portal, and the twin stands there.
    Engine::Vec3 at = transform().position();
    if (auto* lc = LevelController::instance; lc && lc->characterManager)
        lc->characterManager->Place(twin, {at.x, at.y});
    twin->ChangeGravityDirection();
    twin->SetDirection();
    // Held between the two, whatever the band: one follows the floor, one the ceiling.
    if (auto& level = GameConfig::levesldata)
        LevelController::UpdateFixedCamera(level->groundFix.fixedPosition);
}

void DualPortal::Merge(CharacterControlBase& character) {
    CharacterControlBase* main = LevelController::mainCharacter.get();
    CharacterControlBase* clone = LevelController::cloneCharacter.get();
    CharacterControlBase* goes = &character == main ? clone : main;
    if (goes == main && clone) {
        clone->isClone = false;
        LevelController::mainCharacter = clone;
    }
    if (goes) {
        if (auto* stays = LevelController::mainCharacter.get()) stays->characterClone = nullptr;
        LevelController::cloneCharacter = nullptr;
        Engine::Destroy(goes->gameObject());
    }
    // One character again: a free band lets the camera follow it up and down.
    PointCameraAtBand();
}

}  // namespace Bontu::MainGame
