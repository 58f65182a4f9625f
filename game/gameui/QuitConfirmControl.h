#pragma once
// The small panel that asks before the game closes (Escape on the home screen): its quit
// button ends the run, its stay button (also Escape) hides it again.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Bontu::GameUI {

class QuitConfirmControl : public Engine::Component {
public:
    Engine::Ref<Engine::Button> qz_quitBtn;
    Engine::Ref<Engine::Button> qz_stayBtn;
    Engine::Ref<Engine::RectTransform> frame;

    BR_COMPONENT(QuitConfirmControl, Engine::Component, qz_quitBtn, qz_stayBtn, frame)

    void Awake() override;
    void Show(bool value);
    bool showing() const { return gameObject()->activeSelf(); }

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
