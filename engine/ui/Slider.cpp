/*
 * Keeps a number within a range and mirrors it into the anchors of a fill and a handle. Presses
 * and drags become a fraction from 0 to 1, arrows add a step, and both end in SetValue, where
 * listeners are told. UpdateVisuals goes the other way, from value to fraction to anchors.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/UISystem.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::Slider)

float Slider::Clamp(float v) const {
    // minValue may lie above maxValue, so the bounds are sorted first. NaN and both infinities
    // become the lower bound.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float old = value;
    value = Clamp(v);
    UpdateVisuals();
    // Compared after clamping, so pushing past an end stays silent. The visuals are already up to
    // date when listeners run.
    if (value != old) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a falling range too: from 10 to 0, value 4 gives (4 - 10) / (0 - 10) = 0.6.
    return Mathf::Clamp01((Clamp(value) - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* f = fillRect.get()) {
        Vec2 mn = f->anchorMin, mx = f->anchorMax;
        // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The other axis keeps its
        // anchors.
        setAxis(mn, reversed() ? 1 - n : 0);
        setAxis(mx, reversed() ? 1 : n);
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 mn = h->anchorMin, mx = h->anchorMax;
        float p = reversed() ? 1 - n : n;
        setAxis(mn, p);
        setAxis(mx, p);
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value = Clamp(value);
    UpdateVisuals();
}

// Picks up fields written directly, such as value or direction, without an event.
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the area the fill or the handle moves in.
    RectTransform* track = nullptr;
    if (RectTransform* f = fillRect.get()) track = f->parentRect();
    if (!track)
        if (RectTransform* h = handleRect.get()) track = h->parentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vec2 local;
    if (!UI::ScreenToLocal(*track, screen, local)) return;
    Rect r = track->rect();
    float n = horizontal() ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                           : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    if (reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

bool Slider::Move(int dx, int dy) {
    int d = horizontal() ? dx : dy;
    // An arrow across the slider's axis is left unused, so navigation can move the focus with it.
    if (d == 0 || !IsInteractable()) return false;
    if (reversed()) d = -d;
    float range = std::fabs(maxValue - minValue);
    // A tenth of the range; with whole numbers 0 to 25 steps by 3, and 0 to 4 by 1 rather than 0.
    float step = wholeNumbers ? std::max(1.0f, std::round(range / 10)) : range / 10;
    SetValue(value + (maxValue >= minValue ? 1.0f : -1.0f) * step * static_cast<float>(d));
    return true;
}

}  // namespace Engine
