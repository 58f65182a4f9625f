/*
 * Saves practice checkpoints in two lists that share ids: the snapshots in
 * GameConfig::checkPointData and the markers in `pointDatas`. SpawnCheckPoint raises the id and
 * saves the main character; SpawnCheckPointClone saves under the current id, so it has to come
 * after the main call of the same placement. RemoveCheckPoint then takes both away as one step.
 */
#include "game/maingame/level/CheckPoint.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/config/CharacterModels.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/level/BackGroundControl.h"
#include "game/maingame/level/GroundControl.h"
#include "game/maingame/level/LevelColors.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::CheckPoint)

using Config::CheckPointData;
using Config::GameConfig;

void CheckPoint::Awake() {
    // Snapshots live in GameConfig rather than in this component, so a new instance has to clear
    // what is there.
    GameConfig::ClearCheckPoint();
    if (!instance) instance = this;
}

void CheckPoint::Start() {
    removeHandler_ =
        Config::EventsConfig::AddInputRemoveCheckPointEvent([this] { RemoveCheckPoint(); });
}

void CheckPoint::OnDestroy() {
    Config::EventsConfig::RemoveInputRemoveCheckPointEvent(removeHandler_);
    if (instance == this) instance = nullptr;
}

void CheckPoint::Spawn(CharacterControlBase* character, Engine::GameObject* parent) {
    if (!character) return;
    Engine::GameObject* marker = nullptr;
    auto* models = Config::CharacterModels::instance;
    // Without a sample the marker stays null, and the snapshot is still saved.
    if (models && models->checkPointSample)
        if ((marker = models->checkPointSample->Instantiate(parent)))
            marker->transform().SetPosition(character->transform().position());
    PointData p;
    p.checkPoint = InitCheckPoint(character);
    p.icon = marker;
    p.id = GameConfig::checkPointId;
    pointDatas.push_back(std::move(p));
}

void CheckPoint::SpawnCheckPoint(CharacterControlBase* character) {
    ++GameConfig::checkPointId;
    Spawn(character, contentMain.get());
}

void CheckPoint::SpawnCheckPointClone(CharacterControlBase* character) {
    Spawn(character, contentClone.get());
}

// Also appends the snapshot to GameConfig::checkPointData, so each call adds an entry. `character`
// must not be null; Spawn checks it. Level state, colours, character model or background that are
// absent leave their fields at the defaults.
CheckPointData CheckPoint::InitCheckPoint(CharacterControlBase* character) {
    CheckPointData c;
    c.id = GameConfig::checkPointId;
    c.isClone = character->isClone;
    if (auto& l = GameConfig::levesldata) {
        c.speed = l->currentSpeed;
        c.island = l->isLand;
        c.groundFix = l->groundFix;
        c.cameraSize = l->cameraSize;
        c.flip = l->flip;
        c.staticCamera = l->staticCamera;
    }
    if (LevelColors::Instance) c.color = LevelColors::Instance->GetColor();
    if (character->character) {
        c.gravity = character->character->GetGravity();
        c.size = character->character->size;
        c.characterGroupId = character->character->groupId;
    }
    Engine::Vec3 p = character->transform().position();
    c.characterPos = {p.x, p.y};
    c.wallMode = GameConfig::wallCurrentMode;
    Engine::Vec3 v = character->GetVelocity();
    c.velocity = {v.x, v.y};
    if (GroundControl::instance && GroundControl::instance->background)
        c.posBackground = GroundControl::instance->background->GetCurrentPos();
    GameConfig::checkPointData.push_back(c);
    return c;
}

void CheckPoint::RemoveCheckPoint() {
    // Keeps the counter from going below 0 when nothing is placed.
    if (GameConfig::checkPointId == 0) return;
    --GameConfig::checkPointId;
    int id = GameConfig::checkPointId;
    auto& list = GameConfig::checkPointData;
    // With the counter going from 3 to 2, every entry with id 3 goes, the character's and its
    // clone's alike, while 1 and 2 stay.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [id](const CheckPointData& c) { return c.id > id; }),
               list.end());
    // Markers are destroyed before their entries are erased, since the entry holds the reference
    // used to find them.
    for (auto& p : pointDatas)
        if (p.id > id && p.icon) Engine::Destroy(p.icon.get());
    pointDatas.erase(std::remove_if(pointDatas.begin(), pointDatas.end(),
                                    [id](const PointData& p) { return p.id > id; }),
                     pointDatas.end());
}

}  // namespace Bontu::MainGame
