#pragma once
// The level scene's character container: puts new characters into `player` at its
// own position and builds the level's run settings and start record.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/config/LevelState.h"
#include "game/model/CharacterGroupData.h"

namespace Bontu::MainGame {

class CharacterControlBase;

class CharacterManager : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> player;
    std::vector<GroundConfig> groundConfig;

    BR_COMPONENT(CharacterManager, Engine::Component, player, groundConfig)

    CharacterControlBase* CreateCharacter(int groupId);
    CharacterControlBase* CreateCharacter(
        std::shared_ptr<Model::CharacterGroupData> characterGroup);
    void SetStartGame(int levelId, CharacterControlBase* character);

private:
    std::shared_ptr<Levesldata> LevelDataDefault(int levelId, CharacterControlBase* character);
};

}  // namespace Bontu::MainGame
