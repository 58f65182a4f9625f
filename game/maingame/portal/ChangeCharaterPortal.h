#pragma once
// The vehicle-mode portal: replaces the character that enters by one of the portal's
// mode, in the same place and with the same size and gravity direction, and moves the
// floor, ceiling and camera to the corridor of that mode.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/config/CharacterType.h"
#include "game/config/LevelState.h"

namespace Bontu::MainGame {
class CharacterControlBase;
}

namespace Bontu::GameUI {

class ChangeCharaterPortal : public Engine::Component {
public:
    GroundFix groundFix;
    Config::CHARACTER portal = Config::CHARACTER::CUBE;
    bool trigger = false;
    // Characters this portal created that are still inside it: they do not fire it.
    std::vector<Engine::Ref<Engine::GameObject>> spawnedObjects;

    BR_COMPONENT(ChangeCharaterPortal, Engine::Component, groundFix, portal)

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

    // Puts a character of mode `id` in place of `character` at `collisionPoint`; the old
    // one stays when the new one cannot be made. Returns the new character or null.
    MainGame::CharacterControlBase* ApllyCharacter(MainGame::CharacterControlBase& character,
                                                   Engine::Vec2 collisionPoint,
                                                   Config::CHARACTER id);
    bool Spawned(const Engine::GameObject* object) const;

private:
    int gameoverHandler_ = 0;
};

}  // namespace Bontu::GameUI
