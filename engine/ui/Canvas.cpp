/*
 * Derives one scale factor from the screen size and the reference resolution, and bases the canvas
 * size and both world conversions on it. The screen size comes from the override when one is set,
 * else from the drawing target. Fit pins the transform and rectangle to that screen, and the
 * canvas is registered with the UI system while enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Draw.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::Canvas)

namespace UI {
namespace {
Vec2 gScreenOverride{};
}
Vec2 ScreenSize() {
    if (gScreenOverride.x > 0 && gScreenOverride.y > 0) return gScreenOverride;
    Vec2 s = Draw::ScreenSize();
    // Without a usable target size this stands in, so that layout never divides by zero.
    if (s.x <= 0 || s.y <= 0) return {1920, 1080};
    return s;
}
void SetScreenSizeOverride(Vec2 size) { gScreenOverride = size; }
}  // namespace UI

float Canvas::ScaleFactorFor(Vec2 screen) const {
    Vec2 ref = referenceResolution;
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float sx = screen.x / ref.x, sy = screen.y / ref.y;
    switch (scaleMode) {
        case CanvasScaleMode::Expand:
            return std::min(sx, sy);
        case CanvasScaleMode::Shrink:
            return std::max(sx, sy);
        case CanvasScaleMode::ConstantPixelSize:
            return 1;
        case CanvasScaleMode::MatchWidthOrHeight:
        default: {
            float m = Mathf::Clamp01(matchWidthOrHeight);
            // Blending logarithms lets opposite ratios cancel: sx 2 and sy 0.5 at m 0.5 give 1,
            // where a plain average would give 1.25.
            return std::exp2(Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), m));
        }
    }
}

float Canvas::scaleFactor() const { return ScaleFactorFor(UI::ScreenSize()); }

Vec2 Canvas::size() const {
    Vec2 s = UI::ScreenSize();
    float f = scaleFactor();
    return {s.x / f, s.y / f};
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

Vec2 Canvas::WorldToScreen(Vec3 w) const {
    Vec2 s = UI::ScreenSize();
    float k = kUnitsPerWorldUnit * scaleFactor();
    // Screen y grows downwards, hence the minus: at 1920 x 1080 with factor 1, world (1, 1) lands
    // at (1060, 440).
    return {s.x / 2 + w.x * k, s.y / 2 - w.y * k};
}

Vec3 Canvas::ScreenToWorld(Vec2 p) const {
    Vec2 s = UI::ScreenSize();
    float k = kUnitsPerWorldUnit * scaleFactor();
    return {(p.x - s.x / 2) / k, (s.y / 2 - p.y) / k, 0};
}

void Canvas::Fit() {
    Transform& t = transform();
    if (t.position() != Vec3{}) t.SetPosition({});
    const float k = 1 / kUnitsPerWorldUnit;
    if (t.localScale() != Vec3{k, k, k}) t.SetLocalScale({k, k, k});
    if (!(t.localRotation() == Quat::Identity())) t.SetLocalRotation(Quat::Identity());
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {};
    rt->sizeDelta = size();
}

void Canvas::Awake() {
    // Added first because Fit returns before sizing anything when there is no rectangle.
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
    Fit();
}

void Canvas::OnEnable() { UISystem::Get().AddCanvas(this); }
void Canvas::OnDisable() { UISystem::Get().RemoveCanvas(this); }

}  // namespace Engine
