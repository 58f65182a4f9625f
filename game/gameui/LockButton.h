#pragma once
// Marks an interface area whose touches must not reach the character: locks the action
// input while the pointer is over it or pressing it.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Bontu::GameUI {

class LockButton : public Engine::Component,
                   public Engine::IPointerEnterHandler,
                   public Engine::IPointerExitHandler,
                   public Engine::IPointerDownHandler {
    BR_COMPONENT(LockButton, Engine::Component)
public:
    void OnPointerEnter(const Engine::PointerEventData& e) override;
    void OnPointerExit(const Engine::PointerEventData& e) override;
    // Touches have no hover: the press itself locks.
    void OnPointerDown(const Engine::PointerEventData& e) override;
    void OnDisable() override;

private:
    bool locked_ = false;
};

}  // namespace Bontu::GameUI
