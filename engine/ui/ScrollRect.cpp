/*
 * Moves a content rectangle inside a view by drag, wheel, code and inertia. Drag, wheel and
 * inertia work out a shift, correct it with Overshoot where the movement type calls for it, and
 * hand it to MoveContent, which applies it and reports changes. LateUpdate samples the velocity
 * while a drag lasts; afterwards it uses that velocity to coast or, in elastic mode, springs
 * content back from beyond an edge.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::ScrollRect)
BR_REGISTER_COMPONENT(Engine::RectMask2D)

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& cb, Rect& vb) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return false;
    vb = v->rect();
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    // The corners go through world space, so scaled or turned content still yields its enclosing
    // box in view space.
    for (auto& w : corners) {
        Vec3 p = v->transform().InverseTransformPoint(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    cb = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    return true;
}

Vec2 ScrollRect::normalizedPosition() {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return {0, 0};
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        // Content that fits leaves no range to divide by, so the result is just 0 or 1. Otherwise,
        // content from -250 to 50 in a view from -50 to 50 gives (-50 + 250) / (300 - 100) = 1,
        // the top.
        if (cSize <= vSize + 1e-4f) return vMin > cMin + 1e-4f ? 1.0f : 0.0f;
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(cb.x, cb.width, vb.x, vb.width), axis(cb.y, cb.height, vb.y, vb.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return;
    // Inverse of normalizedPosition: 1 puts the content's low edge the whole surplus below the
    // view's. n is not clamped.
    Vec2 delta{vb.x - n.x * std::max(0.0f, cb.width - vb.width) - cb.x,
               vb.y - n.y * std::max(0.0f, cb.height - vb.height) - cb.y};
    MoveContent(delta);
    velocity_ = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* c = content.get();
    if (!c || (delta.x == 0 && delta.y == 0)) return;
    c->SetAnchoredPosition(c->GetAnchoredPosition() + delta);
    Vec2 n = normalizedPosition();
    if (n != lastNormalized_) {
        lastNormalized_ = n;
        onValueChanged.Invoke(n);
    }
}

// Tests the content as if already shifted by move and returns the correction to add. If content
// larger than the view has its top level with the view's, a move of -30 in y gives 30.
Vec2 ScrollRect::Overshoot(Vec2 move) const {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return {};
    // Content smaller than the view rests at its left or top edge.
    auto axis = [](float cMin, float cSize, float vMin, float vSize, bool pinMax) {
        float cMax = cMin + cSize, vMax = vMin + vSize;
        if (cSize <= vSize) return pinMax ? vMax - cMax : vMin - cMin;
        if (cMin > vMin) return vMin - cMin;
        if (cMax < vMax) return vMax - cMax;
        return 0.0f;
    };
    return {axis(cb.x + move.x, cb.width, vb.x, vb.width, false),
            axis(cb.y + move.y, cb.height, vb.y, vb.height, true)};
}

void ScrollRect::OnPointerDown(const PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c) return;
    // From the press, so the content stays under the finger past the drag threshold.
    if (!UI::ScreenToLocal(*v, e.pressPosition, dragStartLocal_)) return;
    contentStart_ = c->GetAnchoredPosition();
    prevPosition_ = contentStart_;
    velocity_ = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!dragging_ || !v || !c) return;
    Vec2 local;
    if (!UI::ScreenToLocal(*v, e.position, local)) return;
    Vec2 d = local - dragStartLocal_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Measured from the start of the drag rather than summed per event, so movement held back at
    // an edge does not shift the content against the pointer later.
    Vec2 target = contentStart_ + d;
    Vec2 cur = c->GetAnchoredPosition();
    Vec2 move = target - cur;
    if (movementType != ScrollMovement::Unrestricted) {
        Vec2 over = Overshoot(move);
        if (movementType == ScrollMovement::Clamped) {
            move += over;
        } else {
            // Rubber band: the further out, the less it follows.
            Rect vb = v->rect();
            auto rubber = [](float overStretch, float viewSize) {
                if (viewSize <= 0) return 0.0f;
                return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
                       Mathf::Sign(overStretch);
            };
            // move + over lands on the edge, and subtracting rubber lets part of the stretch
            // through. At 100 past the edge of a 200 view, 100 * 0.55 / 200 = 0.275 and (1 - 1 /
            // 1.275) * 200 is about 43.
            if (over.x != 0) move.x = move.x + over.x - rubber(over.x, vb.width);
            if (over.y != 0) move.y = move.y + over.y - rubber(over.y, vb.height);
        }
    }
    MoveContent(move);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
    Vec2 d{e.scrollDelta.x, -e.scrollDelta.y};
    // A vertical-only view scrolls with either wheel axis.
    if (!vertical && horizontal && d.x == 0) d.x = -d.y, d.y = 0;
    d = d * (60 * scrollSensitivity);
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Elastic content stops at the edge here too; wheel steps get no rubber band.
    if (movementType == ScrollMovement::Clamped || movementType == ScrollMovement::Elastic)
        d += Overshoot(d);
    MoveContent(d);
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vec2 pos = c->GetAnchoredPosition();
    if (dragging_) {
        Vec2 v = (pos - prevPosition_) / dt;
        // Smoothed, so a single jerky frame does not decide the coasting speed. At dt 0.02 a fifth
        // of the new speed is taken.
        velocity_ = Vec2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
        prevPosition_ = pos;
        return;
    }
    Vec2 over = movementType == ScrollMovement::Unrestricted ? Vec2{} : Overshoot({});
    Vec2 move{};
    for (int axis = 0; axis < 2; ++axis) {
        float& vel = axis == 0 ? velocity_.x : velocity_.y;
        float o = axis == 0 ? over.x : over.y;
        float& m = axis == 0 ? move.x : move.y;
        if (movementType == ScrollMovement::Elastic && o != 0) {
            // Spring back within about `elasticity` seconds.
            float k = std::min(1.0f, dt / std::max(elasticity, 1e-3f));
            m = o * k;
            if (std::fabs(o) < 0.5f) m = o;
            vel = 0;
        } else if (inertia && std::fabs(vel) > 1) {
            // The power makes the decay independent of frame rate: two frames of 0.01 slow it as
            // much as one of 0.02.
            vel *= std::pow(decelerationRate, dt);
            m = vel * dt;
        } else {
            vel = 0;
        }
    }
    if (movementType == ScrollMovement::Clamped) {
        // Content that reaches an edge loses its speed on that axis, so it does not keep pushing
        // against the limit.
        Vec2 o = Overshoot(move);
        if (o.x != 0) velocity_.x = 0;
        if (o.y != 0) velocity_.y = 0;
        move += o;
    }
    MoveContent(move);
    prevPosition_ = c->GetAnchoredPosition();
}

}  // namespace Engine
