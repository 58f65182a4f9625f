/*
 * Keeps a shared list of enabled controls and turns pointer, focus and interactable state into a
 * tint on the target graphic. The pointer handlers set flags and then call UpdateVisual, which
 * works the colour out afresh from the present state. The list holds raw pointers, so an override
 * of OnEnable or OnDisable must call the one here.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UINavigation.h"

namespace Engine {

namespace {
std::vector<Selectable*>& AllSelectables() {
    static std::vector<Selectable*> all;
    return all;
}
}  // namespace

const std::vector<Selectable*>& Selectable::All() { return AllSelectables(); }

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    return EffectiveGroupState(gameObject()).interactable;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    AllSelectables().push_back(this);
    // Recorded here so that NoticeInteractableChange compares against the state at enabling.
    lastInteractable_ = IsInteractable();
    UpdateVisual(true);
}

void Selectable::OnDisable() {
    auto& r = AllSelectables();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // Cleared so the control does not come back hovered or pressed when enabled again.
    pointerInside_ = pointerDown_ = false;
    if (UINavigation::Selected() == this) UINavigation::SetSelected(nullptr);
    UpdateVisual(true);
}

void Selectable::NoticeInteractableChange() {
    const bool now = IsInteractable();
    if (now == lastInteractable_) return;
    lastInteractable_ = now;
    UpdateVisual();
}

void Selectable::UpdateVisual(bool instant) {
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = normalColor;
    // The order is the priority: disabled, pressed, hover, focus. A press dragged off the control
    // loses the pressed colour but regains it on return, as pointerDown_ stays set.
    if (!IsInteractable())
        c = disabledColor;
    else if (pointerDown_ && pointerInside_)
        c = pressedColor;
    else if (pointerInside_)
        c = highlightedColor;
    else if (UINavigation::Selected() == this && UINavigation::HighlightVisible())
        c = selectedColor;
    g->CrossFadeColor(c, fadeDuration, instant);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    UpdateVisual();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    UpdateVisual();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    if (navigation != NavigationMode::None) UINavigation::SetSelected(this, false);
    UpdateVisual();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // No interactable test, so a control disabled during a press is still released.
    pointerDown_ = false;
    UpdateVisual();
}

}  // namespace Engine
