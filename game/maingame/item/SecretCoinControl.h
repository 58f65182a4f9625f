#pragma once
// A secret coin: the first character to touch it collects it for the rest of the
// level; it rises and is gone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/maingame/item/ItemTypes.h"

namespace Bontu::MainGame {

class SecretCoinControl : public Engine::Component {
public:
    COIN coin = COIN::STAR_GOLD;

    BR_COMPONENT(SecretCoinControl, Engine::Component, coin)

    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    bool collected() const { return trigger; }
    // The animator's "coin" value of a look: values outside 1..3 count as 0.
    static int LookOf(COIN coin);

private:
    Engine::Ref<Engine::Animator> anim;
    bool trigger = false;
};

}  // namespace Bontu::MainGame
