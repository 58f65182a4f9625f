#pragma once
// Grows a control while it is pressed and lets it spring back when released (at once
// over the control, eased when the pointer slid off), through the game's easing engine.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "game/gameui/UIClickableManager.h"

class UIClickable : public Engine::Component,
                    public Engine::IPointerEnterHandler,
                    public Engine::IPointerExitHandler {
public:
    Engine::Ref<Engine::GameObject> modifySize;  // empty: its own object
    bool isUnscaled = false;
    float multiplier = 1;
    BR_COMPONENT(UIClickable, Engine::Component, modifySize, isUnscaled, multiplier)

    bool Interactable() const;
    std::optional<int64_t> currentEaseId() const { return _currentEaseId; }
    Engine::Vec3 startSize() const { return _startSize; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerEnter(const Engine::PointerEventData& e) override;
    void OnPointerExit(const Engine::PointerEventData& e) override;

    void SizeIn();
    void SizeOut();
    void StopScaling();
    void OnEaseObjectRemove(int64_t id);

private:
    void RemoveEase();
    Engine::Transform* Target() const;
    Engine::Ref<UIClickableManager> _manager;
    Engine::Vec3 _startSize{1, 1, 1};
    bool _mouseOnTop = false;
    bool _isSizing = false;
    bool _slidOff = false;
    std::optional<int64_t> _currentEaseId;
    Engine::Ref<Engine::Selectable> _attachedSelectable;
};
