#include "game/maingame/portal/ChangeCharaterPortal.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/level/GroundControl.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/portal/PortalMode.h"
#include "game/utilities/ChangeScene.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::ChangeCharaterPortal)

using MainGame::CharacterControlBase;
using MainGame::LevelController;

void ChangeCharaterPortal::Start() {
    trigger = false;
    gameoverHandler_ = Config::EventsConfig::AddGameoverEvent([this] { trigger = false; });
}

void ChangeCharaterPortal::OnDestroy() {
    Config::EventsConfig::RemoveGameoverEvent(gameoverHandler_);
}

bool ChangeCharaterPortal::Spawned(const Engine::GameObject* object) const {
    return std::any_of(spawnedObjects.begin(), spawnedObjects.end(),
                       [&](const auto& s) { return s.get() == object; });
}

void ChangeCharaterPortal::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (auto* curtain = Utilities::ChangeScene::instance) curtain->FadeWhite(nullptr);
    CharacterControlBase* character = MainGame::PortalCharacter(other);
    if (!character || trigger || Spawned(character->gameObject())) return;
    trigger = true;
    Engine::Vec3 at = character->transform().position();
    ApllyCharacter(*character, other.ClosestPoint({at.x, at.y}), portal);
    MainGame::PortalSignal::fired.Invoke("mode");
}

void ChangeCharaterPortal::OnTriggerExit2D(Engine::Collider2D& other) {
    CharacterControlBase* character = MainGame::PortalCharacter(other);
    if (!character) return;
    Engine::GameObject* object = character->gameObject();
    std::erase_if(spawnedObjects, [&](const auto& s) { return !s || s.get() == object; });
}

CharacterControlBase* ChangeCharaterPortal::ApllyCharacter(CharacterControlBase& character,
                                                           Engine::Vec2 collisionPoint,
                                                           Config::CHARACTER id) {
    auto* lc = LevelController::instance;
    if (!lc || !character.character) return nullptr;
    // Taken before the new character is made: making one of the same mode resets the
    // shared movement data the old one still holds.
    auto old = character.character->Clone();
    CharacterControlBase* next = lc->CreateCharacter(static_cast<int>(id), character.isClone);
    // The error names the template; the old character runs on.
    if (!next) return nullptr;
    spawnedObjects.emplace_back(next->gameObject());
    if (lc->characterManager) lc->characterManager->Place(next, collisionPoint);
    if (next->character) next->character->SyncControl(*old);
    // A new main character keeps the twin, whose checkpoints are placed with its own.
    if (!next->isClone) next->characterClone = character.characterClone;
    Engine::Destroy(character.gameObject());
    next->SetDirection();
    if (auto* ground = MainGame::GroundControl::instance) ground->UpdateGround(groundFix, false);
    // A closed corridor holds the camera; so does a twin in play, which keeps both halves
    // of the mirrored pair in view whatever the band.
    if (groundFix.lock_y || LevelController::cloneCharacter)
        LevelController::UpdateFixedCamera(groundFix.fixedPosition);
    if (auto& level = Config::GameConfig::levesldata) level->groundFix = groundFix;
    return next;
}

}  // namespace Bontu::GameUI
