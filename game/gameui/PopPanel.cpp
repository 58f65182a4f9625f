/*
 * Opens and closes a panel by tweening its frame's scale and its backdrop's alpha. Show activates
 * the panel before animating it, Hide deactivates it when the shrink ends, and Reset does without
 * animation.
 */
#include "game/gameui/PopPanel.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UINavigation.h"

namespace Bontu::GameUI::PopPanel {

void Show(Engine::GameObject* panel, Engine::Transform* frame, Engine::Graphic* bg, float fade) {
    if (!panel) return;
    // A control focused below the new panel would keep its focus frame over it.
    Engine::UINavigation::SetSelected(nullptr, false);
    panel->SetActive(true);
    if (bg) {
        Engine::Tween::Kill(bg);
        Engine::Tween::DOFade(*bg, 1, fade);
    }
    if (frame) {
        // Stops a shrink left over from Hide, whose completion would deactivate the panel just
        // shown.
        Engine::Tween::Kill(*frame);
        Engine::Tween::DOScale(*frame, 1.0f, 0.3f);
    }
}

void Hide(Engine::GameObject* panel, Engine::Transform* frame, Engine::Graphic* bg) {
    if (!panel) return;
    if (bg) {
        Engine::Tween::Kill(bg);
        Engine::Tween::DOFade(*bg, 0, 0.3f);
    }
    // The completion runs 0.3 s later, so it checks a Ref instead of keeping the bare pointer.
    Engine::Ref<Engine::GameObject> ref(panel);
    // With no frame there is no shrink to wait for, so the panel goes at once.
    if (!frame) {
        panel->SetActive(false);
        return;
    }
    Engine::Tween::Kill(*frame);
    Engine::Tween::DOScale(*frame, 0.0f, 0.3f).OnComplete([ref] {
        if (auto* p = ref.get()) p->SetActive(false);
    });
}

void Reset(Engine::GameObject* panel, Engine::Transform* frame, Engine::Graphic* bg) {
    if (frame) {
        Engine::Tween::Kill(*frame);
        frame->SetLocalScale({0, 0, 0});
    }
    if (bg) {
        Engine::Tween::Kill(bg);
        bg->color.a = 0;
    }
    if (panel) panel->SetActive(false);
}

}  // namespace Bontu::GameUI::PopPanel
