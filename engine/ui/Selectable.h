#pragma once
// Base of the controls that take input (button, toggle, slider): the interactable flag,
// the colour tint of its target graphic by state (normal, hover, pressed, focused,
// disabled) and its place in keyboard and controller navigation.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

enum class SelectableTransition { None, ColorTint };
enum class NavigationMode { None, Automatic };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    NavigationMode navigation = NavigationMode::Automatic;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;

    BR_FIELDS_BASE(Component, interactable, transition, navigation, targetGraphic, normalColor,
                   highlightedColor, pressedColor, selectedColor, disabledColor, fadeDuration)

    // Own flag, active and enabled, and every canvas group above allows input.
    bool IsInteractable() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    // The Enter key or the controller's main button on the focused control.
    virtual void Submit() {}
    // An arrow on the focused control; true when the control used it (a slider's value).
    virtual bool Move(int dx, int dy) {
        (void)dx;
        (void)dy;
        return false;
    }
    // Whether Submit does anything (buttons and toggles, not sliders).
    virtual bool Clickable() const { return false; }

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Brings the target graphic's tint to the current state.
    void UpdateVisual(bool instant = false);
    // Fades to or from the disabled colour when the control (or a group above it) was
    // made interactable or not since the last look.
    void NoticeInteractableChange();
    // Every enabled selectable, in the order they were enabled.
    static const std::vector<Selectable*>& All();

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool lastInteractable_ = true;
    friend class UISystem;
};

}  // namespace Engine
