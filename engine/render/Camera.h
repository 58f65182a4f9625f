#pragma once
// An orthographic camera: half the visible height (orthographicSize), the aspect of
// its viewport, a viewport rectangle in normalised screen coordinates from the bottom
// left (letterboxing), and a background colour. The view follows the camera's
// transform, so a half turn about the up axis mirrors it.
// Screen points are pixels from the top left with y down, as Draw and Input use.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace Engine {

// A viewport rectangle as a template field: {"x":0,"y":0,"width":1,"height":1}.
struct ViewportRect : Rect {
    constexpr ViewportRect() : Rect{0, 0, 1, 1} {}
    constexpr ViewportRect(Rect r) : Rect(r) {}
    constexpr ViewportRect(float x_, float y_, float w_, float h_) : Rect{x_, y_, w_, h_} {}
    void ReflectValue(FieldVisitor& v, const char* name) {
        if (!v.BeginObject(name)) return;
        v.Value("x", x);
        v.Value("y", y);
        v.Value("width", width);
        v.Value("height", height);
        v.EndObject();
    }
};

class Camera : public Component {
    BR_COMPONENT(Camera, Component, orthographicSize, backgroundColor, rect, depth, cullingMask,
                 clearBackground)
public:
    float orthographicSize = 5.5f;
    Color backgroundColor{0, 0, 0, 1};
    ViewportRect rect;     // normalised viewport, from the bottom left
    float depth = 0;       // cameras draw in increasing depth
    int cullingMask = -1;  // layers drawn
    bool clearBackground = true;

    // Viewport width / height in pixels, unless set.
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0; }
    // The viewport in screen pixels (top left origin).
    Rect pixelRect() const;
    float pixelsPerUnit() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z is ignored for the orthographic view (the point lies on the camera's plane + z).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Viewport points: 0..1 across the viewport from the bottom left.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // Added to the camera's position for drawing only (world units): a rig that follows
    // an interpolated body sets it each frame so the view moves with the drawn body.
    // The point conversions above keep to the transform.
    Vec3 drawOffset{};
    // The view used for drawing.
    RenderView View(int pass) const;

    void OnEnable() override;
    void OnDisable() override;

    // The camera tagged "MainCamera", else the first enabled camera; nullptr when none.
    static Camera* main();
    static const std::vector<Camera*>& All();

private:
    Mat34 WorldToView(Vec3 offset) const;  // camera-local coordinates
    RenderView ViewFrom(int pass, Vec3 offset) const;
    float aspectOverride_ = 0;
    bool registered_ = false;
};

}  // namespace Engine
