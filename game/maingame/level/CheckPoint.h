#pragma once
// Practice checkpoints: places a snapshot of everything needed to go on from a point,
// with a marker in the level, and removes the newest placement.
#include <vector>

#include "engine/core/Component.h"
#include "game/config/LevelState.h"

namespace Bontu::MainGame {

class CharacterControlBase;

struct PointData {
    int id = 0;
    Config::CheckPointData checkPoint;
    Engine::Ref<Engine::GameObject> icon;
};

class CheckPoint : public Engine::Component {
public:
    static inline CheckPoint* instance = nullptr;

    Engine::Ref<Engine::GameObject> contentMain;
    Engine::Ref<Engine::GameObject> contentClone;
    std::vector<PointData> pointDatas;

    BR_COMPONENT(CheckPoint, Engine::Component, contentMain, contentClone)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SpawnCheckPoint(CharacterControlBase* character);
    void SpawnCheckPointClone(CharacterControlBase* character);
    Config::CheckPointData InitCheckPoint(CharacterControlBase* character);
    void RemoveCheckPoint();

private:
    void Spawn(CharacterControlBase* character, Engine::GameObject* parent);
    int removeHandler_ = 0;
};

}  // namespace Bontu::MainGame
