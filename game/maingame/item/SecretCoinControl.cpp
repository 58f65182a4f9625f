/*
 * Collects the coin once, counts it, shows the burst and lets the coin rise before it is
 * destroyed. Start picks the look through the child animator.
 */
#include "game/maingame/item/SecretCoinControl.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tween.h"
#include "game/config/GameConfig.h"
#include "game/maingame/portal/PortalMode.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::SecretCoinControl)

int SecretCoinControl::LookOf(COIN c) {
    int v = static_cast<int>(c);
    if (v >= 1 && v <= 3) return v;
    // A look of 5 is logged and shown as 0; 0 itself is valid and not logged.
    if (v != 0) WarnItemOnce("secret coin of unknown look " + std::to_string(v) + ": shown gold");
    return 0;
}

void SecretCoinControl::Start() {
    anim = GetComponentInChildren<Engine::Animator>();
    if (auto* a = anim.get()) a->SetInteger("coin", LookOf(coin));
}

void SecretCoinControl::OnTriggerEnter2D(Engine::Collider2D& other) {
    // Only a character collects: a moving block passing through does not.
    if (trigger || !PortalCharacter(other)) return;
    // Set at once, because the coin stays in the scene while it rises and could be touched again.
    trigger = true;
    ++Config::GameConfig::coinCount;
    if (auto t = Engine::Resources::LoadTemplate("Characters/ItemEffect/ItemCoinEffect"))
        t->Instantiate(gameObject());
    // The callback holds a reference instead of this component, so it does nothing if the object
    // is gone before the 0.35 second rise ends.
    Engine::Ref<Engine::GameObject> self = gameObject();
    Engine::Tween::DOMoveY(transform(), transform().position().y + 1.5f, 0.35f)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([self] {
            if (auto* o = self.get()) Engine::Destroy(o);
        });
}

}  // namespace Bontu::MainGame
