/*
 * Both renderers reduce their state to parallel arrays of points, widths and colours and hand them
 * to SubmitStrip, which builds the triangles in screen space and submits them as one mesh.
 * LineRenderer derives its arrays from its positions on each draw. TrailRenderer records and
 * expires points in LateUpdate, and its Draw reads them without changing them. The material tint
 * is multiplied into the vertex colours before the strip is built, while the blend mode is passed
 * along separately.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::LineRenderer)
BR_REGISTER_COMPONENT(Engine::TrailRenderer)

void SubmitStrip(const RenderView& view, DrawKey key, const std::vector<Vec3>& points,
                 const std::vector<float>& widths, const std::vector<Color>& colors,
                 const SpriteFrame* frame, BlendMode blend) {
    // Callers must pass at least as many widths and colours as points. Two points are the minimum
    // for a direction, and they keep the n - 1 divisor below above zero.
    const size_t n = points.size();
    if (n < 2) return;
    std::vector<Vec2> screen(n);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = view.worldToScreen.Point(points[i]);
        screen[i] = {p.x, p.y};
    }
    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(n * 2);
    Rect uv = frame ? frame->uv : Rect{0, 0, 1, 1};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t i = 0; i < n; ++i) {
        // The ends follow their single segment; an inner point uses the chord between its
        // neighbours, so both segments share one edge there. For (0,0), (10,0), (10,10) the middle
        // direction is (10,10), a 45 degree joint.
        Vec2 dir = i + 1 < n ? screen[i + 1] - screen[i] : screen[i] - screen[i - 1];
        if (i > 0 && i + 1 < n) dir = screen[i + 1] - screen[i - 1];
        Vec2 normal = Vec2{-dir.y, dir.x}.Normalized() * (widths[i] * view.pixelsPerUnit * 0.5f);
        float u = uv.x + uv.width * static_cast<float>(i) / static_cast<float>(n - 1);
        verts.push_back({screen[i] + normal, colors[i], {u, uv.y}});
        verts.push_back({screen[i] - normal, colors[i], {u, uv.y + uv.height}});
        // The bounds come from the widened edges, so a thick strip whose centre line is off screen
        // can still be visible.
        for (int k = 0; k < 2; ++k) {
            Vec2 p = verts[verts.size() - 1 - static_cast<size_t>(k)].position;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // Point i owns vertices 2i and 2i + 1, and each segment joins them to the next pair: three
        // points give 6 vertices and 12 indices.
        if (i + 1 < n) {
            int b = static_cast<int>(i * 2);
            for (int k : {0, 1, 2, 1, 3, 2}) idx.push_back(b + k);
        }
    }
    if (!view.Visible(minX, minY, maxX, maxY)) return;
    Draw::Submit(key, frame ? frame->texture : Draw::WhiteTexture(), blend, verts.data(),
                 static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

namespace {
Material* MaterialOf(const std::string& path, std::shared_ptr<Material>& cache) {
    if (path.empty()) return Material::Default();
    if (!cache || cache->name() != path) cache = Material::Get(path);
    return cache.get();
}
}  // namespace

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && static_cast<size_t>(index) < positions.size())
        positions[static_cast<size_t>(index)] = p;
}

void LineRenderer::Draw(const RenderView& view) {
    if (positions.size() < 2) return;
    std::vector<Vec3> pts;
    const Mat34& m = RenderTransforms::Drawn(gameObject());
    for (auto& p : positions) pts.push_back(useWorldSpace ? p : m.Point(p));
    // The closing copy counts as a point in the blend, so it carries the end width and colour:
    // three looped positions get t = 0, 1/3, 2/3 and 1.
    if (loop) pts.push_back(pts.front());
    std::vector<float> widths(pts.size());
    std::vector<Color> colors(pts.size());
    static thread_local std::shared_ptr<Material> cache;
    Material* mat = MaterialOf(material, cache);
    for (size_t i = 0; i < pts.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        widths[i] = Mathf::LerpUnclamped(startWidth, endWidth, t);
        colors[i] = Color::Lerp(startColor, endColor, t) * mat->color();
    }
    SubmitStrip(view, Key(view), pts, widths, colors, sprite.get(), mat->blend);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Without this, a re-enabled trail would stretch from where it was last active.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    double now = Time::time();
    while (!points_.empty() && now - points_.front().born > time) points_.erase(points_.begin());
    if (!emitting) return;
    // Where the object is drawn: on an interpolated body the physics pose runs ahead of
    // the drawn head, and a point taken there would make the strip overshoot it.
    Vec3 p = Physics2D::InterpolatedPosition(transform(), Physics2D::InterpolationAlpha());
    // Points stay ordered oldest first, which is why expiry looks only at the front.
    if (points_.empty() || Vec3::Distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
    if (points_.size() > 512) points_.erase(points_.begin());
}

void TrailRenderer::Draw(const RenderView& view) {
    if (points_.empty()) return;
    double now = Time::time();
    std::vector<Vec3> pts;
    std::vector<float> widths;
    std::vector<Color> colors;
    static thread_local std::shared_ptr<Material> cache;
    Material* mat = MaterialOf(material, cache);
    auto add = [&](Vec3 p, double born) {
        // 0 at the head (newest), 1 at the end of its life.
        float age = time > 0 ? static_cast<float>((now - born) / time) : 1.0f;
        age = Mathf::Clamp01(age);
        pts.push_back(p);
        widths.push_back(Mathf::LerpUnclamped(startWidth, endWidth, age));
        colors.push_back(Color::Lerp(startColor, endColor, age) * mat->color());
    };
    for (auto& p : points_) add(p.position, p.born);
    // The unstored head closes the gap between the last recorded point and the object.
    if (emitting) add(RenderTransforms::Drawn(gameObject()).Translation(), now);
    SubmitStrip(view, Key(view), pts, widths, colors, sprite.get(), mat->blend);
}

}  // namespace Engine
