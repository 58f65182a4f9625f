#pragma once
// Root of an interface: drawn over the world, laid out at a reference resolution
// (1920 x 1080) scaled to the screen. In world terms 100 canvas units are one world
// unit with the origin at the screen's centre: the canvas object sits at the world
// origin with scale 0.01, so a panel moved to world x -18 is off a 16:9 screen.
//
// Scaling: by default the canvas matches the screen's width or its height, whichever
// keeps the whole 1920 x 1080 reference inside the screen: at least 1080 units high and
// 1920 wide (2520 x 1080 at 21:9, 1920 x 4480 at 9:21), so every control laid out in the
// reference rectangle stays on screen and stretched anchors take the extra room.
#include "engine/core/Component.h"

namespace Engine {

enum class CanvasScaleMode { MatchWidthOrHeight, Expand, Shrink, ConstantPixelSize };

class RectTransform;

class Canvas : public Component {
    BR_COMPONENT(Canvas, Component, sortingOrder, referenceResolution, scaleMode,
                 matchWidthOrHeight)
public:
    static constexpr float kUnitsPerWorldUnit = 100;

    int sortingOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    float matchWidthOrHeight = 1;  // 0 width, 1 height, blended logarithmically between

    // Screen pixels per canvas unit for a screen of the given size.
    float ScaleFactorFor(Vec2 screen) const;
    float scaleFactor() const;
    // Canvas size in canvas units.
    Vec2 size() const;
    RectTransform* rectTransform() const;

    // Conversions between world coordinates and screen pixels (top left origin).
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;

    // Places the canvas object and sizes its rectangle for the current screen.
    void Fit();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

namespace UI {
// The screen the interface lays out for: the drawing target, or the size set for tests
// and tools (a zero size clears the override).
Vec2 ScreenSize();
void SetScreenSizeOverride(Vec2 size);
}  // namespace UI

}  // namespace Engine
