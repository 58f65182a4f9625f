/*
 * Wires the quit and stay buttons once and shows or hides the panel, with a short pop when it
 * opens.
 */
#include "game/gameui/QuitConfirmControl.h"

#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::QuitConfirmControl)

void QuitConfirmControl::Awake() {
    if (wired_) return;
    wired_ = true;
    if (qz_quitBtn) qz_quitBtn->onClick.AddListener([] { Engine::Platform::RequestQuit(); });
    if (qz_stayBtn) qz_stayBtn->onClick.AddListener([this] { Show(false); });
}

void QuitConfirmControl::Show(bool value) {
    gameObject()->SetActive(value);
    // Hiding is immediate; only opening sets the frame to 85% and springs it to full size.
    if (!value || !frame) return;
    frame->transform().SetLocalScale({0.85f, 0.85f, 1});
    Engine::Tween::DOScale(frame->transform(), 1.0f, 0.2f).SetEase(Engine::Ease::OutBack);
}

}  // namespace Bontu::GameUI
