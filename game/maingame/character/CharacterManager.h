#pragma once
// The level scene's character container: puts new characters into `player` at the run
// root, places them along the level, and builds the level's run settings and start record.
// The run root carries the distance run along the manager's line; a character sits at x 0
// under it, at its height above that line.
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
    // Puts `character` at world `pos`: its run root moves to pos.x on the manager's line
    // and the character sits above or below that line at pos.y.
    void Place(CharacterControlBase* character, Engine::Vec2 pos);
    // Moves the run root above `character` to world x on the manager's line.
    void PlaceRunRoot(CharacterControlBase* character, float x);

private:
    std::shared_ptr<Levesldata> LevelDataDefault(int levelId, CharacterControlBase* character);
};

}  // namespace Bontu::MainGame
