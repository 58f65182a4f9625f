#pragma once
// Pointer notifications of the interface. A component receives them by deriving from
// the handler interfaces below as well as from Component.
#include "engine/core/Math.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    Vec2 position;                       // screen pixels, origin top left
    Vec2 delta;                          // movement since the last frame, screen pixels
    Vec2 pressPosition;                  // where the press began
    Vec2 scrollDelta;                    // wheel steps; y > 0 scrolls up
    GameObject* pointerEnter = nullptr;  // object under the pointer
    GameObject* pointerPress = nullptr;  // object that took the press
    bool dragging = false;
    bool isTouch = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Dragging: begin after the pointer moved past the drag threshold, then every move.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace Engine
