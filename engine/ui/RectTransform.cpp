/*
 * Turns anchors, pivot, anchored position and size into a Transform position inside the parent
 * rectangle, and folds outside moves of the Transform back into the anchored position. Both
 * directions meet in Place, which remembers the last position and reference it used to tell such a
 * move from a layout change. The accessors for position and offsets run it before they read or
 * write.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::RectTransform)

RectTransform* RectTransformOf(const GameObject* obj) { return ExactComponent<RectTransform>(obj); }

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject()->parent();
    return p ? RectTransformOf(p) : nullptr;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Recurses up to the topmost rectangle, where sizeDelta is the whole size. With a parent 400 wide,
// anchors 0.25 to 0.75 and sizeDelta 20, the width is 220.
Vec2 RectTransform::size() const {
    const RectTransform* p = parentRect();
    if (!p) return sizeDelta;
    Vec2 ps = p->size();
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

void RectTransform::Place(const Rect& pr) {
    Vec3 lp = transform().localPosition();
    Vec2 ref = AnchorReference(pr);
    // The old reference is subtracted because the move was made against it. Placed at 60 from
    // reference 50 and tweened to 75, the object gets 25, even if the reference is now 80.
    if (placed_ && (lp.x != lastPlaced_.x || lp.y != lastPlaced_.y))
        anchoredPosition = Vec2{lp.x, lp.y} - lastReference_;
    Vec2 target = ref + anchoredPosition;
    if (lp.x != target.x || lp.y != target.y)
        transform().SetLocalPosition({target.x, target.y, lp.z});
    lastPlaced_ = target;
    lastReference_ = ref;
    placed_ = true;
}

void RectTransform::Place() {
    if (RectTransform* p = parentRect()) Place(p->rect());
}

void RectTransform::Awake() { Place(); }

Vec2 RectTransform::GetAnchoredPosition() {
    Place();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Takes in a pending Transform move first; otherwise the second Place would overwrite p with
    // it.
    Place();
    anchoredPosition = p;
    Place();
}

Vec2 RectTransform::offsetMin() {
    Place();
    return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() {
    Place();
    return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    // Moves only this corner: with pivot 0.5, a step of 20 takes 20 off the size and adds 10 to
    // the position.
    sizeDelta -= d;
    anchoredPosition += Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
    Place();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Vec2{d.x * pivot.x, d.y * pivot.y};
    Place();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
    const RectTransform* p = parentRect();
    Vec2 ps = p ? p->size() : Vec2{};
    if (axis == 0)
        sizeDelta.x = s - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = s - ps.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

}  // namespace Engine
