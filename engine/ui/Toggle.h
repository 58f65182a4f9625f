#pragma once
// An on/off control; its check graphic shows while on, listeners hear every change.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
    BR_COMPONENT(Toggle, Selectable, isOn, graphic)
public:
    bool isOn = true;
    Ref<Graphic> graphic;  // the check mark
    UIEvent<bool> onValueChanged;

    // Sets the flag; listeners run when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void Submit() override;
    bool Clickable() const override { return true; }
    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void UpdateGraphic();
};

}  // namespace Engine
