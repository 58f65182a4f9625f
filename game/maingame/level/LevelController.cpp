/*
 * Carries a level from loading through each death and respawn. StartLevel builds the map and
 * character, paints the start state, then waits for a fixed step before StartPlay. The
 * create-character event runs OnCharacterDie, which clears the dead, rebuilds from a checkpoint or
 * the level start, and holds the bodies still while camera and label are reset; only then does it
 * call StartPlay and release them. The two coroutines share state through GameConfig and the
 * static character references, and Update and FixedUpdate feed the music clock from the main
 * character's position while the run is on.
 */
#include "game/maingame/level/LevelController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio/AudioManager.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/gameui/AttemptControl.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/character/CharacterManager.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/level/BackGroundControl.h"
#include "game/maingame/level/CameraControl.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/GroundControl.h"
#include "game/maingame/level/LevelColors.h"
#include "game/maingame/level/LevelStartMode.h"
#include "game/maingame/level/WallControl.h"
#include "game/model/GameManager.h"
#include "game/model/SaturatingAdd.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::LevelController)

using Config::CheckPointData;
using Config::EventsConfig;
using Config::GameConfig;
using Config::STATUS;
using Engine::Vec3;

void LevelController::Awake() { instance = this; }

void LevelController::Start() {
    // The track stops with the run; the next start of play places it again.
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] { music_.Stop(); });
    StartCoroutine(StartLevel());
}

void LevelController::OnDestroy() {
    // Both handlers capture this, so they are withdrawn before the component goes. createHandler_
    // is still 0 if the level is left before StartLevel registers it.
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    EventsConfig::RemoveCreateCharacterEvent(createHandler_);
    // Cleared only by its owner, so a controller that has already taken over stays registered.
    if (instance == this) instance = nullptr;
    Model::GameManager::Instance().levelData.SaveJumps();
}

void LevelController::OnApplicationPause(bool pause) {
    if (pause) Model::GameManager::Instance().levelData.SaveJumps();
}

void LevelController::Update() {
    double now = Engine::Time::time();
    // A checkpoint keeps the run time at which the character passed its place; one placed
    // in this frame may be where the last fixed step left the character.
    if (mainCharacter && !GameConfig::gameOver)
        music_.Place(mainCharacter->transform().position().x,
                     music_.RunTime(Engine::Time::fixedTime()));
    // Each checkpoint is timed once: the set skips ids already done, while one whose x has no run
    // time yet is tried again next frame. Clone entries are passed over, since they share the id
    // of the main character's entry.
    for (const auto& cp : GameConfig::checkPointData)
        if (cp.id != 0 && !cp.isClone && !checkpointTimes_.count(cp.id))
            if (auto t = music_.RunTimeAt(cp.characterPos.x)) {
                music_.RememberCheckpoint(cp.id, *t);
                checkpointTimes_.insert(cp.id);
            }
    auto* audio = GameConfig::audioManager;
    music_.Update(now, audio ? audio->audioBackground.get() : nullptr);
}

void LevelController::FixedUpdate() {
    if (mainCharacter && !GameConfig::gameOver)
        music_.FixedStep(Engine::Time::time(), mainCharacter->transform().position().x);
}

void LevelController::PlayAudio() {
    auto* audio = GameConfig::audioManager;
    if (!audio) return;
    // With checkpoints on, one direct call is enough; otherwise the track is loaded by its own
    // coroutine, which the caller does not wait for.
    if (GameConfig::checkpoint) {
        audio->PlayLullwick();
    } else {
        StartCoroutine(audio->LoadAudio());
    }
}

Engine::Task LevelController::StartLevel() {
    PlayAudio();
    GameConfig::ResetLevel();
    // LoadMap reads the id and the fallback mode from this copy, so it is filled before LoadGame.
    // Without a level record the earlier contents stay.
    if (auto* lv = Model::GameManager::Instance().levelData.GetLevel()) levelData = *lv;
    LoadGame();
    co_await Engine::Wait::EndOfFrame();
    // Leaving here means play never starts and no respawn handler is registered. Ids count from
    // zero, so id 4 is reported as level 5.
    if (!mainCharacter || !characterManager) {
        // The character's own template is named when it is the cause (CharacterCreator).
        EventsConfig::DataError("level " + std::to_string(levelData.id + 1) +
                                    ": no character can be made for its mode " +
                                    std::to_string(startMode_),
                                false);
        co_return;
    }
    characterManager->SetStartGame(0, mainCharacter.get());
    // Enters the level start as a checkpoint, so a death before any other checkpoint still finds
    // an entry to respawn from.
    InitCheckPoint();
    if (LevelColors::Instance && GameConfig::levesldata)
        LevelColors::Instance->UpdateNow(GameConfig::levesldata->color);
    if (GroundControl::instance && GameConfig::levesldata)
        GroundControl::instance->UpdateGround(GameConfig::levesldata->groundFix, true);
    // A level that starts in a closed corridor holds the camera on it from the first
    // attempt, as every respawn does.
    if (GameConfig::levesldata && GameConfig::levesldata->groundFix.lock_y && mainCharacter)
        CameraFollow::SetDestination(&mainCharacter->transform(),
                                     GameConfig::levesldata->groundFix.fixedPosition, true);
    // Registered only after the level is built, so an event raised during loading cannot start a
    // respawn over a half-made level.
    createHandler_ =
        EventsConfig::AddCreateCharacterEvent([this] { EventsConfig_CreateCharacterEvent(); });
    co_await WaitForFixedStepAt(Engine::Time::time() + LevelMusicSync::kLead);
    StartPlay(0);
}

Engine::Task LevelController::WaitForFixedStepAt(double at) {
    // Both conditions must hold: being inside a fixed step, and the time being reached. The 1e-9
    // absorbs rounding, so a step at 1.9999999999 counts for a target of 2 instead of costing one
    // more step. If both hold on entry, there is no wait at all.
    while (!Engine::Time::inFixedStep() || Engine::Time::fixedTime() + 1e-9 < at)
        co_await Engine::Wait::FixedStep();
}

void LevelController::StartPlay(double runOffset) {
    // Cleared before the clock starts, because Update and FixedUpdate feed the music only while
    // this is false.
    GameConfig::gameOver = false;
    // The setting is in milliseconds and the clock takes seconds: 120 becomes 0.12. It is set
    // before Start so the run begins with the offset in place.
    music_.SetAudioOffset(Model::GameManager::Instance().settingData.audioOffsetMs / 1000.0);
    music_.Start(Engine::Time::time(), runOffset);
    // Raised last, so listeners find the clock already started and gameOver already false.
    EventsConfig::StartGame();
}

void LevelController::EventsConfig_CreateCharacterEvent() { StartCoroutine(OnCharacterDie()); }

void LevelController::LoadGame() {
    // Must come first, because it sets startMode_ for the character below. Its result is not
    // needed: with no map, startMode_ holds the level record's mode and a character is still made.
    LoadMap(levelData.id);
    CreateCharacter(startMode_, false);
    CreateAttemp(false);
}

bool LevelController::LoadMap(int id) {
    // Map names count from one while ids count from zero, so id 0 loads Maps/Map_1.
    std::string path = "Maps/Map_" + std::to_string(Model::SaturatingAdd(id, 1));
    auto map = Engine::Resources::LoadTemplate(path);
    Engine::GameObject* parent = wallControl ? wallControl->gameObject() : nullptr;
    Engine::GameObject* obj = map ? map->Instantiate(parent) : nullptr;
    startMode_ = levelData.characterId;
    if (!obj) {
        EventsConfig::DataError(path + ": the level's map template cannot be loaded", false);
        return false;
    }
    if (auto* start = obj->GetComponent<LevelStartMode>()) startMode_ = start->mode;
    // Init runs after the map has been instantiated under wallControl, so the level's objects are
    // already below it.
    if (wallControl) wallControl->Init();
    return true;
}

namespace {
// A twin's own copy of a group's movement data at its configured start, leaving the
// shared entry (which the main character may hold) as it is.
std::shared_ptr<Model::CharacterGroupData> FreshCopy(int groupId) {
    if (!GameConfig::characterGroupData) return nullptr;
    for (auto& group : GameConfig::characterGroupData->characterGroups)
        if (group.id == groupId) {
            // Cloned before Init, so only the copy is put back to its start and the configured
            // group keeps its state.
            auto copy = group.Clone();
            copy->Init(*copy);
            return copy;
        }
    return nullptr;
}
}  // namespace

CharacterControlBase* LevelController::CreateCharacter(int groupId, bool clone) {
    if (!characterManager) return nullptr;
    // A twin holds its own data, so one character's gravity and size never reach the other.
    auto data = clone ? FreshCopy(groupId) : GameConfig::FindGroup(groupId);
    if (!data) {
        EventsConfig::DataError("Datas/CharacterData.json: no character group " +
                                    std::to_string(groupId) + " is configured",
                                false);
        return nullptr;
    }
    return CreateCharacter(std::move(data), clone);
}

CharacterControlBase* LevelController::CreateCharacter(
    std::shared_ptr<Model::CharacterGroupData> data, bool clone) {
    // Checked again because callers can reach this overload directly with data of their own.
    if (!characterManager) return nullptr;
    CharacterControlBase* c = characterManager->CreateCharacter(std::move(data));
    if (c) OnCharacterCreated(c, clone);
    return c;
}

void LevelController::OnCharacterCreated(CharacterControlBase* character, bool clone) {
    character->isClone = clone;
    // The effect is attached to the character at zero offset and destroyed after a delay of 3. A
    // missing template costs only the effect; the character is still registered below.
    if (auto revival = Engine::Resources::LoadTemplate("Characters/Revival/CharacterRevival")) {
        if (auto* fx = revival->Instantiate(character->gameObject())) {
            fx->transform().SetLocalPosition({0, 0, 0});
            Engine::Destroy(fx, 3);
        }
    }
    if (clone) {
        cloneCharacter = character;
        // The link is made from the main character's side, so the main character has to exist
        // before its clone is created.
        if (mainCharacter) mainCharacter->characterClone = character;
        character->gameObject()->name = "character clone";
    } else {
        mainCharacter = character;
        character->gameObject()->name = "character";
    }
    // Runs for a clone too, but the camera is still aimed at the main character.
    UpdateCamera();
}

void LevelController::UpdateCamera() {
    if (mainCharacter)
        CameraFollow::SetDestination(&mainCharacter->transform(), std::nullopt, false);
}

void LevelController::UpdateFixedCamera(float y) {
    if (mainCharacter) CameraFollow::SetDestination(&mainCharacter->transform(), y, false);
}

void LevelController::ResetPosCharacter() {
    // This is a local position, so the character lands on its parent's origin, wherever the parent
    // stands in the world.
    if (mainCharacter) mainCharacter->transform().SetLocalPosition({0, 0, 0});
}

void LevelController::CreateAttemp(bool mirror) {
    // Both counters advance before the sample is checked, so an attempt is counted even when no
    // label can be shown.
    Model::GameManager::Instance().levelData.UpdateAttamp();
    if (attemp) Engine::Destroy(attemp.get());
    attemp = nullptr;
    ++GameConfig::attemp;
    const Engine::Template* sample = attempSample.get();
    if (!sample) return;
    Engine::GameObject* label = sample->Instantiate();
    if (!label) return;
    Vec3 cam = CameraFollow::instance ? CameraFollow::instance->transform().position() : Vec3{};
    // The label stays where the camera was at this moment, a little above its centre: a camera at
    // y 1 gives 4.08. Without a camera it is placed from the world origin.
    label->transform().SetPosition({cam.x, cam.y + 3.08f, 0});
    // An island respawn resets the camera with 180 and passes mirror, so the text is flipped in x
    // to suit that view.
    label->transform().SetLocalScale(mirror ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
    if (auto* control = label->GetComponent<GameUI::AttemptControl>()) {
        control->SetUp(GameConfig::attemp);
    } else {
        Engine::Log::Warning("LevelController: the attempt label has no AttemptControl");
    }
    // Activated only after the number is set, so the label does not appear with the sample's text.
    label->SetActive(true);
    attemp = label;
}

void LevelController::InitCheckPoint() {
    auto& b = GameConfig::beginPoint;
    // Without a begin point nothing is added, so callers that need an entry must check the list
    // again afterwards.
    if (!b) return;
    CheckPointData c;
    c.id = GameConfig::checkPointId;
    c.isClone = false;
    c.characterPos = b->characterPos;
    c.gravity = b->gravity;
    c.speed = b->speed;
    c.size = b->size;
    c.color = b->color;
    c.characterGroupId = b->characterGroupId;
    c.groundFix = b->groundFix;
    c.cameraSize = b->cameraSize;
    c.flip = b->flip;
    c.staticCamera = b->staticCamera;
    // From here on the values are fixed ones for a standing start: no island, no velocity and the
    // background at its origin.
    c.island = false;
    c.velocity = {0, 0};
    c.wallMode = Config::TRANSITION_MODE::MODE_1;
    c.posBackground = {0, 0, 0};
    GameConfig::checkPointData.push_back(c);
}

CheckPointData LevelController::FindCheckPoint(const std::vector<CheckPointData>& checkPoints) {
    if (checkPoints.empty()) return {};
    int max = checkPoints.front().id;
    for (auto& c : checkPoints) max = std::max(max, c.id);
    // The last entry is only a fallback, for when the highest id has no entry of a main character.
    // With entries 3, 4 and 4 (clone), max is 4 and the result starts as the clone, then the loop
    // replaces it with the main entry 4. Among several main entries with that id the last one
    // wins.
    CheckPointData result = checkPoints.back();
    for (auto& c : checkPoints)
        if (c.id == max && !c.isClone) result = c;
    return result;
}

Engine::Task LevelController::DestroyCharacters() {
    // Counts the deaths still playing: two characters take it to 2, and each callback takes one
    // off until the loop below ends at 0. It is shared so a callback can still use it if this
    // coroutine has gone.
    auto count = std::make_shared<int>(0);
    for (auto* ref : {&mainCharacter, &cloneCharacter}) {
        CharacterControlBase* c = ref->get();
        if (!c) continue;
        // Counted before OnDie, so a callback that runs at once still brings the total back to
        // zero.
        ++*count;
        c->LockPosition();
        // The character may be destroyed by other means before the callback runs. The reference is
        // then empty, but the count still drops, so the wait can end.
        Engine::Ref<CharacterControlBase> held = c;
        c->OnDie([held, count] {
            if (held) Engine::Destroy(held->gameObject());
            --*count;
        });
    }
    while (*count > 0) co_await Engine::Wait::NextFrame();
}

void LevelController::CheckAndDestroyCharacter() {
    if (!characterManager || !characterManager->player) return;
    // Takes whatever is left under the player, including characters that neither static reference
    // points to.
    for (auto* child : characterManager->player->children()) Engine::Destroy(child);
}

Engine::Task LevelController::OnCharacterDie() {
    startVelocity_ = {0, 0, 0};
    // The camera stops following while its target is destroyed and replaced; it is switched on
    // again once the new character is held in place.
    CameraFollow::SetUpdate(false);
    co_await DestroyCharacters();
    CheckAndDestroyCharacter();
    co_await Engine::Wait::EndOfFrame();
    // The list can be empty here, so the level start is entered again. If it is still empty there
    // is no begin point, and nothing to respawn from.
    if (GameConfig::checkPointData.empty()) InitCheckPoint();
    if (GameConfig::checkPointData.empty()) co_return;
    // Copied because the list can grow during the waits below, which could leave a reference
    // dangling. The last entry may belong to a clone, so the character itself is placed from
    // FindCheckPoint's choice.
    const CheckPointData current = GameConfig::checkPointData.back();
    CharacterControlBase* created = nullptr;
    int respawnId = 0;
    if (GameConfig::checkpoint) {
        const CheckPointData respawn = FindCheckPoint(GameConfig::checkPointData);
        respawnId = respawn.id;
        EventsConfig::UpdateWallNow(respawn);
        if (LevelColors::Instance) LevelColors::Instance->UpdateNow(respawn.color);
        co_await Engine::Wait::EndOfFrame();
        created = RespawnNormalMode(respawn);
        auto l = std::make_shared<Levesldata>();
        l->currentSpeed = current.speed;
        l->isLand = current.island;
        l->groundFix = current.groundFix;
        l->cameraSize = current.cameraSize;
        l->color = current.color;
        l->flip = current.flip;
        l->staticCamera = current.staticCamera;
        GameConfig::levesldata = l;
        // False when FindCheckPoint had to fall back on a clone's entry; the camera and ground are
        // then not moved here.
        bool found = false;
        for (auto& c : GameConfig::checkPointData)
            if (c.id == respawn.id && !c.isClone) found = true;
        if (found && mainCharacter) {
            if (respawn.groundFix.lock_y) {
                CameraFollow::SetDestination(&mainCharacter->transform(),
                                             current.groundFix.fixedPosition, true);
            } else if (CameraFollow::instance) {
                CameraFollow::instance->UpdateTarget(
                    {current.characterPos.x, current.groundFix.fixedPosition, 0});
                if (GroundControl::instance)
                    GroundControl::instance->UpdateGround(GameConfig::levesldata->groundFix, true);
            }
        }
        startVelocity_ = {respawn.velocity.x, respawn.velocity.y, 0};
    } else {
        EventsConfig::UpdateWallNow(current);
        if (LevelColors::Instance) LevelColors::Instance->UpdateNow(current.color);
        if (auto* lv = Model::GameManager::Instance().levelData.GetLevel()) levelData = *lv;
        co_await Engine::Wait::EndOfFrame();
        created = RespawnPracticeNomal();
        if (auto& l = GameConfig::levesldata) {
            // The view turns back with the camera below; the state follows it.
            l->isLand = current.island;
            l->flip = STATUS::NONE;
            l->staticCamera = ::StaticCamera{STATUS::NONE, {0, 0, 0}};
        }
        // UpdateGround changes the record it is given, so it gets a copy and the checkpoint keeps
        // its own limits.
        GameUI::GroundFix band = current.groundFix;
        if (band.lock_y && mainCharacter) {
            CameraFollow::SetDestination(&mainCharacter->transform(), band.fixedPosition, true);
        } else if (CameraFollow::instance) {
            CameraFollow::instance->UpdateTarget({current.characterPos.x, band.fixedPosition, 0});
            if (GroundControl::instance) GroundControl::instance->UpdateGround(band, true);
        }
        startVelocity_ = {current.velocity.x, current.velocity.y, 0};
    }
    // Held across the waits below, so the flip applied at the start of play is this respawn's even
    // if the shared record is replaced meanwhile.
    auto respawnState = GameConfig::levesldata;
    // The bodies are frozen before the waits that follow, or they would fall and drift while the
    // camera and label are prepared.
    HoldRespawned();
    CameraFollow::SetUpdate(true);
    co_await Engine::Wait::EndOfFrame();

    // The label made below takes its mirroring from the same flag, so the two must keep agreeing.
    if (current.island) {
        CameraFollow::ResetCamera(4, 180);
    } else {
        CameraFollow::ResetCamera(-4, 0);
    }
    if (CameraFollow::instance && CameraFollow::instance->cameraControl) {
        CameraFollow::instance->cameraControl->Zoom(&current.cameraSize);
        CameraFollow::instance->cameraControl->Fade(
            STATUS::OUT, Easing::EaseSettings(0, Easing::EaseData::defaultValue,
                                              Easing::EaseCompleteMode::remove));
    }
    co_await Engine::Wait::EndOfFrame();
    // The label is placed from the camera's position, so it is made only after the camera has been
    // reset.
    CreateAttemp(current.island);
    co_await Engine::Wait::EndOfFrame();

    // Unlike the first start, no lead is added: play begins on the first fixed step from now.
    co_await WaitForFixedStepAt(Engine::Time::time());
    // A checkpoint respawn resumes the run at the time remembered for that checkpoint, so one
    // passed 12.5 seconds in starts the clock there; a respawn at the level start begins at 0.
    StartPlay(GameConfig::checkpoint ? music_.CheckpointRunTime(respawnId) : 0.0);
    ReleaseRespawned();
    Engine::Ref<CharacterControlBase> character = created;
    if (character) {
        if (auto* run = character->GetComponentInParent<CharacterRun>(true))
            run->Flip(respawnState ? respawnState->flip : STATUS::NONE);
        // Applied after the release, because holding the body froze it and set its velocity to
        // zero.
        character->SetVelocity(startVelocity_);
    }
    if (CameraFollow::instance) {
        // A pin in force at the checkpoint holds the view again. A release passed before
        // it is over: sliding to its place again would throw the view back there and
        // leave it drifting home while the run goes on; the camera just follows.
        const auto& pin = current.staticCamera;
        CameraFollow::instance->StaticCamera(pin.status == STATUS::IN ? STATUS::IN : STATUS::NONE,
                                             pin.pos, 0);
        CameraFollow::instance->PlayGround(true);
    }
}

void LevelController::HoldRespawned() {
    held_.clear();
    for (CharacterControlBase* c : {mainCharacter.get(), cloneCharacter.get()}) {
        Engine::Rigidbody2D* body = c ? c->GetRigidbody() : nullptr;
        if (!body) continue;
        // The constraints are saved before FreezeAll overwrites them; they are what
        // ReleaseRespawned puts back.
        held_.push_back({c, body->constraints, c->transform().localPosition()});
        body->constraints = Engine::RigidbodyConstraints2D::FreezeAll;
        body->SetVelocity({0, 0});
    }
}

void LevelController::ReleaseRespawned() {
    for (auto& h : held_) {
        CharacterControlBase* c = h.character.get();
        Engine::Rigidbody2D* body = c ? c->GetRigidbody() : nullptr;
        if (!body) continue;
        // Put back while the body is still frozen, so a shift during the waits is undone before
        // physics can move it again.
        c->transform().SetLocalPosition(h.localPosition);
        body->constraints = h.constraints;
    }
    held_.clear();
}

CharacterControlBase* LevelController::RespawnPracticeNomal() {
    if (GameConfig::audioManager) StartCoroutine(GameConfig::audioManager->LoadAudio());
    auto& b = GameConfig::beginPoint;
    if (!b) return nullptr;
    CharacterControlBase* c = CreateCharacter(b->characterGroupId, false);
    if (!c) return nullptr;
    // No manager check is needed here: CreateCharacter has already returned null if there is none.
    characterManager->Place(c, b->characterPos);
    c->SetSpeed(b->speed);
    if (c->character) c->character->SetSize(b->size);
    c->SetGravity(b->gravity);
    return c;
}

CharacterControlBase* LevelController::RespawnNormalMode(const CheckPointData& checkPoint) {
    CharacterControlBase* c = CreateCharacter(checkPoint.characterGroupId, false);
    if (!c) return nullptr;
    characterManager->Place(c, checkPoint.characterPos);
    c->SetSpeed(checkPoint.speed);
    if (c->character) {
        c->character->SetSize(checkPoint.size);
        c->character->SetGravity(checkPoint.gravity);
    }
    // Gravity is set on the control as well as on its inner character, and before SetDirection, so
    // the direction is set with the checkpoint's gravity in force.
    c->SetGravity(checkPoint.gravity);
    c->SetDirection();
    if (GroundControl::instance && GroundControl::instance->background)
        GroundControl::instance->background->SetPos(checkPoint.posBackground);
    const CheckPointData* cloneEntry = nullptr;
    for (auto& e : GameConfig::checkPointData)
        if (e.id == checkPoint.id && e.isClone) {
            cloneEntry = &e;
            break;
        }
    if (!cloneEntry) return c;
    // The pointer leads into the shared list, so the entry is copied before the calls below, which
    // could make the list grow.
    CheckPointData cloneData = *cloneEntry;
    // The main character is brought to plain gravity and its parent's origin before it is cloned,
    // so the clone does not start from the checkpoint's pose. Both are placed afterwards, and only
    // the clone's gravity is then turned.
    c->ResetGravity();
    c->SetDirection();
    ResetPosCharacter();
    CharacterControlBase* clone = c->Clone();
    if (clone) {
        // Both share the run root, which moves to the clone's x.
        characterManager->Place(clone, cloneData.characterPos);
        // The main character takes the clone's x but keeps its own height: saved at (10, 2) with a
        // clone at (10.5, -2), it ends at (10.5, 2).
        characterManager->Place(c, {cloneData.characterPos.x, checkPoint.characterPos.y});
        clone->ChangeGravityDirection();
        clone->SetDirection();
    }
    if (GameConfig::levesldata) GameConfig::levesldata->groundFix = checkPoint.groundFix;
    if (mainCharacter)
        CameraFollow::SetDestination(&mainCharacter->transform(),
                                     checkPoint.groundFix.fixedPosition, true);
    return c;
}

}  // namespace Bontu::MainGame
