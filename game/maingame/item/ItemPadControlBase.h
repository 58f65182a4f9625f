#pragma once
// The base of the jump pads: a pad acts on a character whose solid collider touches it.
#include "engine/core/Component.h"

namespace Bontu::MainGame {

class CharacterControlBase;

class ItemPadControlBase : public Engine::Component {
public:
    BR_COMPONENT(ItemPadControlBase, Engine::Component)

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

protected:
    virtual void OnCharacter(CharacterControlBase&) {}
};

}  // namespace Bontu::MainGame
