#pragma once
// A scroll view: moves its content inside the viewport by dragging, the mouse wheel or
// code (normalised position 0..1 per axis: x 0 shows the left edge, y 1 the top).
// Put a RectMask2D on the viewport to clip the content to it.
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IDragHandler,
                   public IScrollHandler,
                   public IPointerDownHandler {
    BR_COMPONENT(ScrollRect, Component, content, viewport, horizontal, vertical, movementType,
                 elasticity, inertia, decelerationRate, scrollSensitivity)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds to settle back inside
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1;      // one wheel step moves 60 units times this
    UIEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 n);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // Content and view bounds in the view's space.
    bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
    // How far the content must move to be back inside (zero when inside).
    Vec2 Overshoot(Vec2 move) const;
    void MoveContent(Vec2 delta);
    bool dragging_ = false;
    Vec2 dragStartLocal_{}, contentStart_{};
    Vec2 velocity_{}, prevPosition_{};
    Vec2 lastNormalized_{-1, -1};
};

// Clips the drawing and the pointer hits of everything below it to its rectangle.
class RectMask2D : public Component {
    BR_COMPONENT(RectMask2D, Component)
};

}  // namespace Engine
