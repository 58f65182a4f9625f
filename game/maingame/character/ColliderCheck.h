#pragma once
// A trigger area of the character that marks when ground overlaps it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class ColliderCheck : public Engine::Component {
public:
    BR_COMPONENT(ColliderCheck, Engine::Component)

    void Start() override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

private:
    Engine::Ref<CharacterControlBase> characterControl;
};

}  // namespace Bontu::MainGame

// A box probe around a point of the character that reports ground inside it
// through the character's ColliderCheckEvent.
class CheckCollider : public Engine::Component {
public:
    Engine::Ref<Bontu::MainGame::CharacterControlBase> character;
    std::vector<std::string> groundLayers{"ground", "wall"};
    Engine::Vec2 size{1, 1};
    bool onGround = false;

    BR_COMPONENT(CheckCollider, Engine::Component, character, groundLayers, size)

    void Start() override;
    void Update() override;

private:
    uint32_t groundMask = 0;
};
