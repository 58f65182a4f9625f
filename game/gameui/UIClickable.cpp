/*
 * Compares the mouse button with a pointer-over flag every frame and starts an ease to the grown
 * or the resting scale when a press begins or ends. The flag is set by the pointer enter and exit
 * events. One ease at a time is tracked by its id: starting another removes the old one first, and
 * a removal reported by the easing manager clears the id. The resting scale is read once in Awake;
 * disabling and StopScaling snap back to it.
 */
#include "game/gameui/UIClickable.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "game/easing/Ease.h"
#include "game/easing/EasingManager.h"
#include "game/gameui/UIClickableManager.h"

BR_REGISTER_COMPONENT(UIClickable)

using Bontu::Easing::EasingManager;

namespace {
// The timing of a scene without a manager.
const UIClickableManager& Defaults() {
    // Constructing it does not run Awake, so it never becomes the shared Instance.
    static const UIClickableManager defaults;
    return defaults;
}

// The easing manager lives for the whole run: one listener of its own hands each removal
// to the controls alive now, so controls of past scenes leave nothing behind.
std::vector<UIClickable*>& Live() {
    static std::vector<UIClickable*> live;
    return live;
}
void ListenToRemovals() {
    static Engine::Ref<EasingManager> listenedTo;
    auto& manager = EasingManager::Instance();
    // Enabling many controls adds one listener in total; another is added only if the easing
    // manager is a different object.
    if (listenedTo.get() == &manager) return;
    listenedTo = &manager;
    manager.OnEaseObjectRemove.push_back([](int64_t id) {
        // Walks a copy, so the list may change during the calls.
        for (UIClickable* c : std::vector<UIClickable*>(Live())) c->OnEaseObjectRemove(id);
    });
}
}  // namespace

Engine::Transform* UIClickable::Target() const {
    auto* o = modifySize.get();
    return o ? &o->transform() : nullptr;
}

bool UIClickable::Interactable() const {
    if (!_attachedSelectable) return true;
    return _attachedSelectable->IsInteractable();
}

void UIClickable::Awake() {
    if (!modifySize) modifySize = gameObject();
    // Read before any growth, because both directions are computed from this scale.
    if (auto* t = Target()) _startSize = t->localScale();
}

void UIClickable::OnEnable() {
    _manager = UIClickableManager::Instance;
    ListenToRemovals();
    // Guards against a second entry when the control is enabled again; a disabled control stays
    // listed until it is destroyed.
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
    _attachedSelectable = GetComponent<Engine::Selectable>();
    // Own object first, then children, then parents: the first selectable found decides whether
    // the control reacts. With none, it always does.
    if (!_attachedSelectable)
        _attachedSelectable = GetComponentInChildren<Engine::Selectable>(true);
    if (!_attachedSelectable) _attachedSelectable = GetComponentInParent<Engine::Selectable>(true);
}

void UIClickable::Update() {
    const bool interactable = Interactable();
    const bool held = Engine::Input::GetMouseButton(0);
    // A press that slid off grows nothing more until the pointer is let go.
    if (!held) _slidOff = false;
    // Asks whether the button is down, not whether it went down here, so a press begun elsewhere
    // and dragged onto the control grows it too.
    if (interactable && _mouseOnTop && held && !_isSizing && !_slidOff) {
        _isSizing = true;
        SizeIn();
    } else if (!interactable ||
               (_isSizing && (Engine::Input::GetMouseButtonUp(0) || !_mouseOnTop))) {
        if (_isSizing && !_mouseOnTop && held) _slidOff = true;
        _isSizing = false;
        SizeOut();
    }
}

void UIClickable::RemoveEase() {
    if (_currentEaseId) EasingManager::TryRemoveEaseObject(_currentEaseId);
    _currentEaseId.reset();
}

void UIClickable::SizeIn() {
    RemoveEase();
    auto* target = modifySize.get();
    if (!target) return;
    const UIClickableManager& m = _manager ? *_manager : Defaults();
    // Scales from the resting size, not the present one, so quick repeated presses do not add up:
    // a resting 2 with factor 1.25 and multiplier 1 gives 2.5.
    auto ease =
        Bontu::Easing::Ease::EaseScale(target, _startSize * (m.SizeIncrease * multiplier), 1);
    if (!ease) return;
    ease->SetSettings(m.EaseSettingsIn);
    ease->SetUnscaled(isUnscaled);
    _currentEaseId = ease->ID();
}

void UIClickable::SizeOut() {
    RemoveEase();
    auto* target = modifySize.get();
    if (!target) return;
    if (_mouseOnTop) {
        target->transform().SetLocalScale(_startSize);
        return;
    }
    // Already at rest: nothing to ease (a control that is not interactable comes here
    // every frame).
    const Engine::Vec3 now = target->transform().localScale();
    if (now.x == _startSize.x && now.y == _startSize.y && now.z == _startSize.z) return;
    const UIClickableManager& m = _manager ? *_manager : Defaults();
    auto ease = Bontu::Easing::Ease::EaseScale(target, _startSize, 1);
    if (!ease) return;
    ease->SetSettings(m.EaseSettingsOut);
    ease->SetUnscaled(isUnscaled);
    _currentEaseId = ease->ID();
}

void UIClickable::OnEaseObjectRemove(int64_t id) {
    // Called for removals of any control's ease, hence the comparison with the own id.
    if (_currentEaseId && *_currentEaseId == id) _currentEaseId.reset();
}

void UIClickable::StopScaling() {
    RemoveEase();
    // A pointer still resting on the control has to leave and enter again before the next growth.
    _mouseOnTop = false;
    _isSizing = false;
    _slidOff = false;
    if (auto* t = Target()) t->SetLocalScale(_startSize);
}

void UIClickable::OnDisable() {
    RemoveEase();
    _isSizing = false;
    _mouseOnTop = false;
    if (auto* t = Target()) t->SetLocalScale(_startSize);
}

void UIClickable::OnDestroy() {
    RemoveEase();
    // Without this the removal listener would call into a destroyed control.
    std::erase(Live(), this);
}

void UIClickable::OnPointerEnter(const Engine::PointerEventData&) { _mouseOnTop = true; }
void UIClickable::OnPointerExit(const Engine::PointerEventData&) { _mouseOnTop = false; }
