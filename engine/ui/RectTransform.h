#pragma once
// Layout rectangle of an interface object. It holds the anchors, pivot, anchored
// position and size, and places the object's Transform: the local position is the
// pivot's place in the parent rectangle, in canvas units (100 to a world unit).
// Code may move the Transform directly (tweens do); the next layout pass reads the
// move back into anchoredPosition, so both views stay one state.
#include "engine/core/Component.h"

namespace Engine {

class RectTransform : public Component {
    BR_COMPONENT(RectTransform, Component, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle in its own space, relative to the pivot.
    Rect rect() const;
    Vec2 size() const;
    // Left-bottom and right-top corners relative to their anchors.
    Vec2 offsetMin();
    Vec2 offsetMax();
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    Vec2 GetAnchoredPosition();
    void SetAnchoredPosition(Vec2 p);
    // Sets the size along x (axis 0) or y (axis 1) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // World corners: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vec3 out[4]) const;

    RectTransform* parentRect() const;
    // Reconciles anchoredPosition with moves of the Transform and places the Transform
    // in a parent rectangle of the given size.
    void Place(const Rect& parentRect);
    void Place();

    void Awake() override;

private:
    Vec2 AnchorReference(const Rect& parentRect) const;
    Vec2 lastPlaced_{};
    Vec2 lastReference_{};
    bool placed_ = false;
};

// The object's RectTransform without a dynamic cast (layout runs this for every node).
RectTransform* RectTransformOf(const GameObject* obj);

// The first component of exactly type T on the object (no subclasses), found by type
// identity: cheap enough for per-frame layout.
template <class T>
T* ExactComponent(const GameObject* obj) {
    const ComponentType* t = &T::StaticType();
    for (auto& c : obj->components())
        if (&c->Type() == t) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace Engine
