/*
 * Builds a row of tiles from a template and passes the scroll settings on to them. Awake chooses
 * the picture and speed for the mode, hides the sample sprite and creates the row. The tiles move
 * by themselves through ChildBackground; this class only sets their wrap position, and their play
 * flag and speed when Play is called.
 */
#include "game/maingame/level/BackGroundControl.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/CharacterModels.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/level/ChildBackground.h"
#include "game/model/GameManager.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::BackGroundControl)

using Config::GameConfig;

namespace {
float BlueSpeed() {
    // Falls back to 10.4 when the item configuration is not loaded.
    return GameConfig::ItemDataConfig ? GameConfig::ItemDataConfig->speeds.blueSpeed : 10.4f;
}

// The level's picture from the registry, when it has one for the current level.
const Config::SpriteAsset* LevelPicture(const std::vector<Config::SpriteAsset>& list) {
    int level = Model::GameManager::Instance().levelData.currentLevel;
    // The level number is used directly as the index, so level 3 takes the fourth entry. Outside
    // the list, or with an empty path, the sprite keeps the picture it has.
    if (level < 0 || level >= static_cast<int>(list.size())) return nullptr;
    return list[level].path.empty() ? nullptr : &list[level];
}
}  // namespace

void BackGroundControl::Awake() {
    auto* models = Config::CharacterModels::instance;
    if (mode == TYPE_BACKGROUND::GROUND) {
        speedRun = BlueSpeed();
        if (ground) {
            if (models)
                if (auto* pic = LevelPicture(models->walls)) ground->SetSprite(*pic);
            ground->gameObject()->SetActive(false);
        }
    } else {
        if (background) {
            if (models)
                if (auto* pic = LevelPicture(models->backgrounds)) background->SetSprite(*pic);
            background->gameObject()->SetActive(false);
        }
        speedRun = speedBg;
    }
    // Must come after the picture is set, because the tile spacing and the tiles' sprites are
    // taken from it.
    CreateBackGround();
}

void BackGroundControl::Start() {
    speedHandler_ = Config::EventsConfig::AddChangeSpeedEvent([this](SPEED) {
        // The colour in the event is ignored: a ground row goes back to the blue speed, and a
        // background row keeps speedBg. Tiles get the value only at the next Play.
        if (mode == TYPE_BACKGROUND::GROUND) speedRun = BlueSpeed();
    });
}

// The handler captures this object, so it must not outlive it.
void BackGroundControl::OnDestroy() { Config::EventsConfig::RemoveChangeSpeedEvent(speedHandler_); }

float BackGroundControl::getSize() const {
    if (mode == TYPE_BACKGROUND::GROUND && ground) return ground->BoundsSize().x;
    if (mode == TYPE_BACKGROUND::BACKGROUND && background) return background->BoundsSize().x;
    return 0;
}

void BackGroundControl::CreateBackGround() {
    // Tiles overlap by the value of one fixed step, which hides seams. With a width of 20 and a
    // step of 0.02, they stand at 0, 19.98 and 39.96.
    float step = getSize() - Engine::Time::kFixedStep;
    bgrounds.clear();
    Engine::GameObject* parent = transParent.get();
    if (!parent) return;
    for (auto* child : parent->children()) Engine::Destroy(child);
    // A negative tile count gives an empty list instead of a huge size.
    startPos.assign(static_cast<size_t>(std::max(0, numberBg)), {});
    const Engine::Template* sample = bgSample.get();
    Engine::SpriteRenderer* picture =
        mode == TYPE_BACKGROUND::GROUND ? ground.get() : background.get();
    for (int j = 0; j < numberBg && sample; ++j) {
        Engine::GameObject* tile = sample->Instantiate(parent);
        if (!tile) continue;
        tile->transform().SetLocalPosition({step * static_cast<float>(j), 0, 0});
        tile->SetActive(true);
        startPos[j] = {step * static_cast<float>(j), 0};
        // The tiles repeat the row's picture.
        if (picture)
            if (auto* sr = tile->GetComponent<Engine::SpriteRenderer>())
                sr->SetSprite(picture->sprite);
        if (auto* child = tile->GetComponent<ChildBackground>()) {
            child->typeBg = mode;
            bgrounds.push_back(child);
        }
    }
    if (!startPos.empty()) {
        // The wrap position is one spacing past the last tile: 59.94 in the example above. All
        // tiles share it, so it is set only after the row is complete.
        Engine::Vec2 jump = startPos.back() + Engine::Vec2{step, 0};
        for (auto& b : bgrounds)
            if (b) b->pos = jump;
    }
}

void BackGroundControl::Play(bool onPlay) {
    for (auto& b : bgrounds)
        if (b) {
            // Speed is copied together with the flag, so a changed speedRun needs another Play
            // call to take effect.
            b->play = onPlay;
            b->speed = speedRun;
        }
}

void BackGroundControl::SetPos(Engine::Vec3 pos) { transform().SetLocalPosition(pos); }

Engine::Vec3 BackGroundControl::GetCurrentPos() const { return transform().localPosition(); }

// Mirrors the row through the world origin on all three axes: (4, -3, 10) becomes (-4, 3, -10).
void BackGroundControl::RotBG() { transform().SetPosition(-transform().position()); }

}  // namespace Bontu::MainGame
