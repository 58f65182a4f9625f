/*
 * Grows the label from a fifth of its size, holds it, then fades and destroys it.
 */
#include "game/gameui/NewBest.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::NewBest)

void NewBest::Start() {
    auto& t = transform();
    t.SetLocalScale({0.2f, 0.2f, 1});
    Engine::Tween::DOScale(t, 1.0f, 0.35f).SetEase(Engine::Ease::OutBack);
    Engine::GameObject* self = gameObject();
    if (auto* group = GetComponent<Engine::CanvasGroup>()) {
        Engine::Tween::DOFade(*group, 0, 0.4f).SetDelay(showSeconds).OnComplete([self] {
            Engine::Destroy(self);
        });
    } else {
        // With no group to fade, it goes after the same total time, by default 1.4 + 0.4 = 1.8
        // seconds.
        Engine::Destroy(self, showSeconds + 0.4f);
    }
}

}  // namespace Bontu::GameUI
