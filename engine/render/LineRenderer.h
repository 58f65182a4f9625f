#pragma once
// Lines in the world: a polyline with widths and colours blended from start to end
// (LineRenderer), and a trail that a moving object leaves behind, fading over its
// lifetime (TrailRenderer, with emitting on or off).
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Engine {

// A strip of points drawn with widths in world units, facing the screen.
void SubmitStrip(const RenderView& view, DrawKey key, const std::vector<Vec3>& points,
                 const std::vector<float>& widths, const std::vector<Color>& colors,
                 const SpriteFrame* frame, BlendMode blend);

class LineRenderer : public Renderer {
    BR_COMPONENT(LineRenderer, Renderer, positions, useWorldSpace, loop, startWidth, endWidth,
                 startColor, endColor, sprite, material)
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    Asset<SpriteFrame> sprite;  // stretched along the line; plain colour when empty
    std::string material;

    void SetPosition(int index, Vec3 p);
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
    void Draw(const RenderView& view) override;
};

class TrailRenderer : public Renderer {
    BR_COMPONENT(TrailRenderer, Renderer, time, startWidth, endWidth, startColor, endColor,
                 minVertexDistance, emitting, sprite, material)
public:
    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.3f, endWidth = 0;
    Color startColor = Color::White(), endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    Asset<SpriteFrame> sprite;
    std::string material;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void OnEnable() override;
    void LateUpdate() override;
    void Draw(const RenderView& view) override;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::vector<Point> points_;
};

}  // namespace Engine
