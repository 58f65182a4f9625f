#pragma once
// A pressable control: listeners run when it is clicked (pointer released over it, the
// Enter key or controller button while focused, or a scripted click by name).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
    BR_COMPONENT(Button, Selectable)
public:
    UIEvent<> onClick;

    // Runs the listeners when the button can be used; false otherwise.
    bool Press();
    void Submit() override { Press(); }
    bool Clickable() const override { return true; }
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace Engine
