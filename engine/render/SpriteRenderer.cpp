/*
 * Draws one sprite as textured triangles and works out its corners and world box. Draw combines
 * the object's transform, the tint and the shared material, then takes one of two paths: a single
 * quad, split into up to four pieces when the picture is scrolled, or a grid of cells for sliced
 * and tiled sprites. Both paths gather a screen box while placing vertices and submit nothing when
 * the view does not see it. LocalCorners feeds WorldBounds and the quad path, while the grid path
 * lays out its own cells from the same pivot rule.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/Texture.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::SpriteRenderer)

Material* SpriteRenderer::sharedMaterial() const {
    if (material.empty()) return Material::Default();
    // The material is looked up again only when the path differs from the cached one or the last
    // lookup gave null. The member shares ownership, so the raw pointer returned stays valid at
    // least until a later call replaces it.
    if (!material_ || materialPath_ != material) {
        material_ = Material::Get(material);
        materialPath_ = material;
    }
    return material_.get();
}

void SpriteRenderer::SetSharedMaterial(const std::string& path) { material = path; }

Color SpriteRenderer::DrawnColor() const { return color * sharedMaterial()->color(); }

bool SpriteRenderer::LocalCorners(Vec2 out[4]) const {
    const SpriteFrame* f = sprite.get();
    if (!f) return false;
    Vec2 sz = drawMode == SpriteDrawMode::Simple ? f->WorldSize() : size;
    // The pivot is a fraction of the size and lands on the local origin: a width of 2 with pivot
    // 0.25 spans -0.5 to 1.5.
    float l = -f->pivot.x * sz.x, b = -f->pivot.y * sz.y;
    float r = l + sz.x, t = b + sz.y;
    // Negating the edges mirrors about the pivot, so that span becomes 0.5 to -1.5. The corner
    // order stays the same, so texture coordinates given out by index mirror the picture too.
    if (flipX) {
        l = -l;
        r = -r;
    }
    if (flipY) {
        b = -b;
        t = -t;
    }
    out[0] = {l, b};
    out[1] = {r, b};
    out[2] = {r, t};
    out[3] = {l, t};
    return true;
}

Rect SpriteRenderer::WorldBounds() const {
    Vec2 c[4];
    Vec3 p = transform().position();
    if (!LocalCorners(c)) return {p.x, p.y, 0, 0};
    Mat34 m = Mat34::TRS(p, transform().rotation(), transform().lossyScale());
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // All four corners are transformed, since under rotation any of them can be the extreme on an
    // axis.
    for (auto& k : c) {
        Vec3 w = m.Point({k.x, k.y, 0});
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

// Grid lines of a sliced or tiled sprite along one axis: positions in local units
// from `start` and texture coordinates (y of the image runs down).
struct Axis {
    float pos[4];
    float uv[4];
    int n = 0;
};

}  // namespace

void SpriteRenderer::Draw(const RenderView& view) {
    const SpriteFrame* f = sprite.get();
    if (!f) return;
    Mat34 m = view.worldToScreen * RenderTransforms::Drawn(gameObject());
    Color c = DrawnColor();
    if (c.a <= 0) return;
    Material* mat = sharedMaterial();
    DrawKey key = Key(view);
    auto toScreen = [&](float x, float y) {
        return Vec2{m.m[0][0] * x + m.m[0][1] * y + m.m[0][3],
                    m.m[1][0] * x + m.m[1][1] * y + m.m[1][3]};
    };
    Vec2 corners[4];
    LocalCorners(corners);
    const float u0 = f->uv.x, u1 = f->uv.x + f->uv.width;
    // Rows of the image run downwards: the sprite's bottom is the region's last row.
    const float vb = f->uv.y + f->uv.height, vt = f->uv.y;
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;

    if (drawMode == SpriteDrawMode::Simple ||
        (drawMode == SpriteDrawMode::Sliced &&
         f->border[0] + f->border[1] + f->border[2] + f->border[3] <= 0)) {
        Vertex v[4];
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {vb, vb, vt, vt};
        for (int i = 0; i < 4; ++i) {
            v[i].position = toScreen(corners[i].x, corners[i].y);
            v[i].color = c;
            v[i].uv = {us[i], vs[i]};
            minX = std::min(minX, v[i].position.x);
            maxX = std::max(maxX, v[i].position.x);
            minY = std::min(minY, v[i].position.y);
            maxY = std::max(maxY, v[i].position.y);
        }
        if (!view.Visible(minX, minY, maxX, maxY)) return;
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        // Subtracting the floor brings negative offsets into the 0 to 1 range too: -0.25 gives
        // 0.75.
        const float ox = textureOffset.x - std::floor(textureOffset.x);
        const float oy = textureOffset.y - std::floor(textureOffset.y);
        if (!(ox > 0) && !(oy > 0)) {
            Draw::Submit(key, f->texture, mat->blend, v, 4, idx, 6);
            return;
        }
        // Scrolled: up to four pieces, each showing the part of the picture that the offset
        // brings to its place.
        auto at = [&](float s, float t) {
            // Interpolates along two edges of the quad already placed on screen, so the pieces
            // follow its rotation and flips.
            return Vec2{v[0].position.x + (v[1].position.x - v[0].position.x) * s +
                            (v[3].position.x - v[0].position.x) * t,
                        v[0].position.y + (v[1].position.y - v[0].position.y) * s +
                            (v[3].position.y - v[0].position.y) * t};
        };
        struct Piece {
            float from, to, tex;  // box fractions and the texture fraction at `from`
        };
        // With ox 0.25, the box from 0 to 0.75 shows the picture from 0.25 to 1, and the rest of
        // the box shows 0 to 0.25. With ox 0 the second piece has no width and is skipped.
        const Piece xs[2] = {{0, 1 - ox, ox}, {1 - ox, 1, 0}};
        const Piece ys[2] = {{0, 1 - oy, oy}, {1 - oy, 1, 0}};
        for (const Piece& px : xs) {
            if (px.to <= px.from) continue;
            for (const Piece& py : ys) {
                if (py.to <= py.from) continue;
                const float tu0 = px.tex, tu1 = px.tex + (px.to - px.from);
                const float tv0 = py.tex, tv1 = py.tex + (py.to - py.from);
                Vertex q[4];
                const float ss[4] = {px.from, px.to, px.to, px.from};
                const float ts[4] = {py.from, py.from, py.to, py.to};
                const float qu[4] = {tu0, tu1, tu1, tu0}, qv[4] = {tv0, tv0, tv1, tv1};
                for (int i = 0; i < 4; ++i) {
                    q[i].position = at(ss[i], ts[i]);
                    q[i].color = c;
                    q[i].uv = {u0 + (u1 - u0) * qu[i], vb + (vt - vb) * qv[i]};
                }
                Draw::Submit(key, f->texture, mat->blend, q, 4, idx, 6);
            }
        }
        return;
    }

    // Sliced and tiled: a grid of cells in local units from the bottom left corner.
    const float ppu = f->pixelsPerUnit;
    const float x0 = -f->pivot.x * size.x, y0 = -f->pivot.y * size.y;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    auto cell = [&](float lx0, float ly0, float lx1, float ly1, float cu0, float cv0, float cu1,
                    float cv1) {
        // Indices count from the vertices already stored, so all cells can go out in one submit.
        int base = static_cast<int>(verts.size());
        const float xs[4] = {lx0, lx1, lx1, lx0}, ys[4] = {ly0, ly0, ly1, ly1};
        const float us[4] = {cu0, cu1, cu1, cu0}, vs[4] = {cv0, cv0, cv1, cv1};
        for (int i = 0; i < 4; ++i) {
            // The flip comes after the pivot offset, so the whole grid mirrors about the pivot as
            // the single quad does.
            Vec2 p = toScreen(sx * (x0 + xs[i]), sy * (y0 + ys[i]));
            verts.push_back({p, c, {us[i], vs[i]}});
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    };
    const float w = size.x, h = size.y;
    if (drawMode == SpriteDrawMode::Sliced) {
        float bl = f->border[0] / ppu, bb = f->border[1] / ppu, br = f->border[2] / ppu,
              bt = f->border[3] / ppu;
        // Borders shrink evenly when the size is smaller than both borders together.
        float kx = bl + br > w && bl + br > 0 ? w / (bl + br) : 1,
              ky = bb + bt > h && bb + bt > 0 ? h / (bb + bt) : 1;
        // Borders of 1 and 3 in a width of 2 give kx 0.5, so xs is 0, 0.5, 0.5, 2 and the empty
        // middle column is skipped below.
        const float xs[4] = {0, bl * kx, w - br * kx, w}, ys[4] = {0, bb * ky, h - bt * ky, h};
        const float pw = f->pixelSize.x, ph = f->pixelSize.y;
        // Texture cuts use the full border even when the drawn border shrinks: 8 of 32 pixels in a
        // region 0.5 wide lies 0.125 in from u0.
        const float us[4] = {u0, u0 + f->border[0] / pw * f->uv.width,
                             u1 - f->border[2] / pw * f->uv.width, u1};
        const float vs[4] = {vb, vb - f->border[1] / ph * f->uv.height,
                             vt + f->border[3] / ph * f->uv.height, vt};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    cell(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
    } else {
        Vec2 tile = f->WorldSize();
        if (tile.x <= 0 || tile.y <= 0) return;
        // The small subtraction keeps rounding from adding a sliver of a tile: 3.00005 tiles count
        // as 3, while 2.5 also rounds up to 3. The cap of 256 per axis bounds the vertex count.
        int nx = std::min(256, static_cast<int>(std::ceil(w / tile.x - 1e-4f)));
        int ny = std::min(256, static_cast<int>(std::ceil(h / tile.y - 1e-4f)));
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                // The last cell is cropped, not squeezed: at 2.5 tiles it is half a tile wide and
                // takes half the region's width.
                float cw = std::min(tile.x, w - i * tile.x), ch = std::min(tile.y, h - j * tile.y);
                cell(i * tile.x, j * tile.y, i * tile.x + cw, j * tile.y + ch, u0, vb,
                     u0 + f->uv.width * cw / tile.x, vb - f->uv.height * ch / tile.y);
            }
    }
    if (verts.empty() || !view.Visible(minX, minY, maxX, maxY)) return;
    Draw::Submit(key, f->texture, mat->blend, verts.data(), static_cast<int>(verts.size()),
                 idx.data(), static_cast<int>(idx.size()));
}

}  // namespace Engine
