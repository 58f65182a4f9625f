/*
 * Flips a flag on a click or Submit and shows a graphic to match. Clicks go through Submit, so
 * both share its interactable test.
 */
#include "engine/ui/Toggle.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::Toggle)

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    UpdateGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    UpdateGraphic();
}

void Toggle::Submit() {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) { Submit(); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

// Brings the graphic in line when isOn was written directly; listeners are not told.
void Toggle::LateUpdate() { UpdateGraphic(); }

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get())
        if (g->enabled() != isOn) g->SetEnabled(isOn);
}

}  // namespace Engine
