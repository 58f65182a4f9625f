/*
 * Turns a click into one call of the listeners, provided the control is interactable.
 */
#include "engine/ui/Button.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::Button)

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace Engine
