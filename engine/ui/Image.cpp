#include "engine/ui/Image.h"

#include <cmath>
#include <vector>

namespace Engine {

BR_REGISTER_COMPONENT(Engine::Image)

namespace {

// Maps a point of the image rectangle to texture coordinates of the sprite.
struct UvMap {
    Rect r;   // image rectangle (local units)
    Rect uv;  // sprite region, y down
    Vec2 At(Vec2 p) const {
        float fx = r.width != 0 ? (p.x - r.x) / r.width : 0;
        float fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
        return {uv.x + uv.width * fx, uv.y + uv.height * (1 - fy)};
    }
};

void SubmitPolygon(const UIDrawArgs& a, const Texture* tex, const std::vector<Vec2>& pts,
                   const std::vector<Vec2>& uvs, Color c) {
    if (pts.size() < 3) return;
    std::vector<Vertex> v(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) v[i] = {a.ToScreen(pts[i]), c, uvs[i]};
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
    Draw::Submit(a.key, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void SubmitRect(const UIDrawArgs& a, const Texture* tex, Rect r, Rect uv, Color c) {
    Vec2 corners[4] = {a.ToScreen({r.x, r.y + r.height}),
                       a.ToScreen({r.x + r.width, r.y + r.height}),
                       a.ToScreen({r.x + r.width, r.y}), a.ToScreen({r.x, r.y})};
    Draw::SubmitQuad(a.key, tex, corners, uv, c);
}

// The nine cells of a sliced image as one mesh over a 4 x 4 grid of shared vertices
// (`xs`, `ys` in local units from the bottom left; `us`, `vs` the matching texture
// coordinates). On an unrotated image the grid lines are snapped to whole pixels, so
// neighbouring cells meet exactly at any canvas scale instead of leaving seams.
void SubmitNineSlice(const UIDrawArgs& a, const Texture* tex, const float xs[4], const float ys[4],
                     const float us[4], const float vs[4], Color c) {
    bool upright = a.ax.y == 0 && a.ay.x == 0;
    Vertex v[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            Vec2 p = a.ToScreen({xs[i], ys[j]});
            if (upright) p = {std::round(p.x), std::round(p.y)};
            v[j * 4 + i] = {p, c, {us[i], vs[j]}};
        }
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // Top left, top right, bottom right, bottom left, as a quad is submitted.
            int tl = (j + 1) * 4 + i, tr = tl + 1, br = j * 4 + i + 1, bl = j * 4 + i;
            if (v[tl].position.x == v[tr].position.x || v[tl].position.y == v[bl].position.y)
                continue;
            for (int k : {tl, tr, br, tl, br, bl}) idx[n++] = k;
        }
    if (n > 0) Draw::Submit(a.key, tex, v, 16, idx, n);
}

// Point where a ray from the centre at `angle` (radians, 0 = +x, counter-clockwise)
// leaves the rectangle.
Vec2 EdgePoint(Rect r, float angle) {
    Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    float dx = std::cos(angle), dy = std::sin(angle);
    float tx = std::fabs(dx) > 1e-6f ? (r.width / 2) / std::fabs(dx) : 1e9f;
    float ty = std::fabs(dy) > 1e-6f ? (r.height / 2) / std::fabs(dy) : 1e9f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

Vec2 Image::PreferredSize() const {
    const SpriteFrame* s = sprite.get();
    if (!s || s->pixelsPerUnit <= 0) return {-1, -1};
    float k = 100.0f / s->pixelsPerUnit;
    return {s->pixelSize.x * k, s->pixelSize.y * k};
}

void Image::Draw(const UIDrawArgs& a) const {
    Color c = DrawColor(a.alpha);
    if (c.a <= 0) return;
    const SpriteFrame* s = sprite.get();
    const Texture* tex = s && s->texture ? s->texture : Draw::WhiteTexture();
    Rect uv = s && s->texture ? s->uv : Rect{0, 0, 1, 1};
    Rect r = a.rect;
    if (preserveAspect && s && s->pixelSize.x > 0 && s->pixelSize.y > 0 &&
        imageType != ImageType::Sliced) {
        float aspect = s->pixelSize.x / s->pixelSize.y;
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    UvMap map{r, uv};

    if (imageType == ImageType::Sliced && s && s->pixelSize.x > 0 && s->pixelSize.y > 0) {
        float k = s->pixelsPerUnit > 0 ? 100.0f / s->pixelsPerUnit : 1;
        // Borders in local units, shrunk together when the rectangle is too small.
        float l = s->border[0] * k, b = s->border[1] * k, rt = s->border[2] * k,
              t = s->border[3] * k;
        float sx = l + rt > r.width && l + rt > 0 ? r.width / (l + rt) : 1;
        float sy = b + t > r.height && b + t > 0 ? r.height / (b + t) : 1;
        float xs[4] = {r.x, r.x + l * sx, r.x + r.width - rt * sx, r.x + r.width};
        float ys[4] = {r.y, r.y + b * sy, r.y + r.height - t * sy, r.y + r.height};
        float us[4] = {uv.x, uv.x + uv.width * s->border[0] / s->pixelSize.x,
                       uv.x + uv.width * (1 - s->border[2] / s->pixelSize.x), uv.x + uv.width};
        // v runs down the image: bottom of the sprite is the largest v.
        float vs[4] = {uv.y + uv.height, uv.y + uv.height * (1 - s->border[1] / s->pixelSize.y),
                       uv.y + uv.height * s->border[3] / s->pixelSize.y, uv.y};
        SubmitNineSlice(a, tex, xs, ys, us, vs, c);
        return;
    }

    if (imageType == ImageType::Filled) {
        float f = Mathf::Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            if (f >= 1) {
                SubmitRect(a, tex, r, uv, c);
                return;
            }
            // Start angles for bottom, right, top, left; clockwise turns negative.
            const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
            float a0 = starts[std::clamp(fillOrigin, 0, 3)];
            float sweep = 2 * kPi * f * (fillClockwise ? -1.0f : 1.0f);
            std::vector<Vec2> pts{{r.x + r.width / 2, r.y + r.height / 2}};
            const int steps = std::max(2, int(std::ceil(f * 32)));
            for (int i = 0; i <= steps; ++i) pts.push_back(EdgePoint(r, a0 + sweep * i / steps));
            std::vector<Vec2> uvs;
            for (auto& p : pts) uvs.push_back(map.At(p));
            SubmitPolygon(a, tex, pts, uvs, c);
            return;
        }
        Rect fr = r;
        if (fillMethod == FillMethod::Horizontal) {
            fr.width = r.width * f;
            if (fillOrigin == 1) fr.x = r.x + r.width - fr.width;
        } else {
            fr.height = r.height * f;
            if (fillOrigin == 1) fr.y = r.y + r.height - fr.height;
        }
        Vec2 t0 = map.At({fr.x, fr.y + fr.height}), t1 = map.At({fr.x + fr.width, fr.y});
        SubmitRect(a, tex, fr, {t0.x, t0.y, t1.x - t0.x, t1.y - t0.y}, c);
        return;
    }
    SubmitRect(a, tex, r, uv, c);
}

}  // namespace Engine
