/*
 * Creates characters under `player`, places them in the level and records the state a run starts
 * from. Placement splits a world position in two: x moves the run root, y moves the character
 * below it. SetStartGame first puts default settings into GameConfig::levesldata, then copies them
 * into GameConfig::beginPoint together with the character's gravity, size and velocity, so both
 * records describe the same start.
 */
#include "game/maingame/character/CharacterManager.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/character/CharacterCreator.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/level/CameraControl.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/WallControl.h"
#include "game/model/GameManager.h"
#include "game/utilities/TryParseColor.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::CharacterManager)

using Config::GameConfig;

CharacterControlBase* CharacterManager::CreateCharacter(int groupId) {
    return CreateCharacter(GameConfig::FindGroup(groupId));
}

CharacterControlBase* CharacterManager::CreateCharacter(
    std::shared_ptr<Model::CharacterGroupData> characterGroup) {
    CharacterControlBase* character = CharacterCreator::CreateCharacter(characterGroup);
    // A failed creation is handed on as null, which SetStartGame and the placing methods accept by
    // doing nothing.
    if (!character) return nullptr;
    character->gameObject()->SetParent(player.get());
    // At the run root: where the manager stands before the run starts, and beside the
    // character already running when a clone or a new mode joins it.
    character->transform().SetLocalPosition({0, 0, 0});
    return character;
}

void CharacterManager::PlaceRunRoot(CharacterControlBase* character, float x) {
    if (!character) return;
    Engine::Transform* root = nullptr;
    // The root is the CharacterRun found from the character upward, or else `player`. If that
    // turns out to be the character itself nothing moves, since shifting it here would also put it
    // on the manager's line.
    if (auto* run = character->GetComponentInParent<CharacterRun>(true)) root = &run->transform();
    if (!root && player) root = &player->transform();
    if (!root || root == &character->transform()) return;
    root->SetPosition({x, transform().position().y, root->position().z});
}

void CharacterManager::Place(CharacterControlBase* character, Engine::Vec2 pos) {
    if (!character) return;
    // The root must move first because it carries the character with it. Setting the character's
    // world position afterwards fixes its height and also holds when no root was found.
    PlaceRunRoot(character, pos.x);
    character->transform().SetPosition({pos.x, pos.y, 0});
}

namespace {
ColorMoveFinish FixedChannel(const std::string& text) {
    return ColorMoveFinish::Fixed(Utilities::TryParseColor::ParseColor(text));
}
}  // namespace

std::shared_ptr<Levesldata> CharacterManager::LevelDataDefault(int,
                                                               CharacterControlBase* character) {
    // The first entry whose portal equals the character's type wins. Without a match, or without a
    // character, the front entry serves; an empty list leaves groundFix as Levesldata sets it up.
    const GroundConfig* ground = nullptr;
    for (auto& g : groundConfig)
        if (character && g.portal == character->characterType) {
            ground = &g;
            break;
        }
    if (!ground && !groundConfig.empty()) ground = &groundConfig.front();
    auto data = std::make_shared<Levesldata>();
    data->isLand = false;
    data->currentSpeed =
        GameConfig::ItemDataConfig ? GameConfig::ItemDataConfig->speeds.blueSpeed : 0;
    if (ground) data->groundFix = ground->groundFix;
    data->flip = Config::STATUS::NONE;
    data->staticCamera = StaticCamera{Config::STATUS::NONE, {0, 0, 0}};
    data->cameraSize = ZoomParameter{0, 5.5f, {0, 0}};
    // Without a selected level every channel rests at the colour of an empty text.
    auto* level = Model::GameManager::Instance().levelData.GetLevel();
    Model::ColorData none;
    const Model::ColorData& mc = level ? level->mapColor : none;
    data->color.background = FixedChannel(mc.background);
    data->color.ground = FixedChannel(mc.ground);
    data->color.line = FixedChannel(mc.line);
    data->color.obj = FixedChannel(mc.obj);
    data->color.deco = FixedChannel(mc.deco);
    return data;
}

void CharacterManager::SetStartGame(int levelId, CharacterControlBase* character) {
    if (!character) return;
    // Storing this pointer also ends the wait in CharacterRun::StartRun, which polls it once a
    // frame, so it must hold finished settings when it is assigned.
    GameConfig::levesldata = LevelDataDefault(levelId, character);
    auto& run = *GameConfig::levesldata;
    auto begin = std::make_shared<Config::BeginPoint>();
    begin->characterPos = transform().position().xy();
    begin->speed = run.currentSpeed;
    begin->color = run.color;
    // A control without its inner `character` is recorded with gravity 0 and size 1.
    begin->gravity = character->character ? character->character->current.gravity : 0;
    begin->size = character->character ? character->character->size : 1;
    auto* cam = CameraFollow::instance;
    begin->position_y = cam ? cam->transform().position().y : 0;
    begin->groundFix = run.groundFix;
    begin->wallMode = TRANSITION_MODE::MODE_1;
    begin->velocity = character->GetVelocity();
    begin->characterGroupId = static_cast<int>(character->characterType);
    begin->flip = run.flip;
    begin->cameraSize = run.cameraSize;
    begin->staticCamera = run.staticCamera;
    GameConfig::beginPoint = begin;
}

}  // namespace Bontu::MainGame
