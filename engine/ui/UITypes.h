#pragma once
// Small shared values of the interface: alignment inside a rectangle and padding.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left or top, 0.5 centre, 1 right or bottom.
inline float AnchorFractionX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AnchorFractionY(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    BR_FIELDS(left, right, top, bottom)
};

}  // namespace Engine
