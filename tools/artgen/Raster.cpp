// Shapes drawn by signed distance: every pixel's coverage comes from its distance to the
// outline, which gives anti-aliased fills, strokes and glows from one function per shape.
#include <algorithm>
#include <cmath>

#include "ArtSource.h"

namespace ArtGen {
namespace {

struct V2 {
    float x = 0, y = 0;
};
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }

// Similarity transform: shape space -> canvas pixels.
struct Xf {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // X = a x + b y + tx; Y = c x + d y + ty
    // Kept beside the matrix so that a distance in shape units becomes pixels with one
    // multiplication. This holds because Make builds nothing but rotation, uniform scale and
    // movement.
    float scale = 1;
    V2 Apply(V2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // Needs a non-zero scale, since the determinant is the scale squared.
    V2 Inverse(V2 p) const {
        float det = a * d - b * c;
        float x = p.x - tx, y = p.y - ty;
        return {(d * x - b * y) / det, (-c * x + a * y) / det};
    }
    // this * other (other applied first)
    Xf Then(const Xf& o) const {
        Xf r;
        r.a = a * o.a + b * o.c;
        r.b = a * o.b + b * o.d;
        r.c = c * o.a + d * o.c;
        r.d = c * o.b + d * o.d;
        // The inner offset passes through the outer matrix first: with an outer scale of 2 and tx
        // of 10, an inner tx of 5 ends up at 20.
        r.tx = a * o.tx + b * o.ty + tx;
        r.ty = c * o.tx + d * o.ty + ty;
        r.scale = scale * o.scale;
        return r;
    }
    static Xf Make(float dx, float dy, float s, float degrees, V2 pivot) {
        // Rotate and scale about `pivot`, then move by (dx, dy).
        float rad = degrees * float(M_PI) / 180.0f;
        float cs = std::cos(rad) * s, sn = std::sin(rad) * s;
        Xf r;
        r.a = cs;
        r.b = -sn;
        r.c = sn;
        r.d = cs;
        // Chosen so that the pivot maps to itself before the move. For pivot (10, 0) turned by 90
        // degrees, tx = 10 and ty = -10, and (10, 0) lands on (10, 0) again.
        r.tx = pivot.x - (cs * pivot.x - sn * pivot.y) + dx;
        r.ty = pivot.y - (sn * pivot.x + cs * pivot.y) + dy;
        r.scale = s;
        return r;
    }
};

struct Box {
    float x0, y0, x1, y1;
    V2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};

// The box in shape units, before rotation; it sets the pivot, the gradient range and the pixels
// visited. `v` holds x, y, width, height for Rect; centre and radius for Circle; centre and two
// radii for Ellipse; centre, radius, start and end degrees for Arc; two points for Line; x, y
// pairs for Poly. An arc gets the box of its full circle, so it turns about the circle's centre.
Box Bounds(const Shape& s) {
    const auto& v = s.v;
    switch (s.type) {
        case Shape::Type::Rect:
            return {v[0], v[1], v[0] + v[2], v[1] + v[3]};
        case Shape::Type::Circle:
            return {v[0] - v[2], v[1] - v[2], v[0] + v[2], v[1] + v[2]};
        case Shape::Type::Ellipse:
            return {v[0] - v[2], v[1] - v[3], v[0] + v[2], v[1] + v[3]};
        case Shape::Type::Arc: {
            float r = v[2] + s.width * 0.5f;
            return {v[0] - r, v[1] - r, v[0] + r, v[1] + r};
        }
        case Shape::Type::Line: {
            float h = s.width * 0.5f;
            return {std::min(v[0], v[2]) - h, std::min(v[1], v[3]) - h, std::max(v[0], v[2]) + h,
                    std::max(v[1], v[3]) + h};
        }
        case Shape::Type::Poly: {
            Box b{v[0], v[1], v[0], v[1]};
            for (size_t i = 0; i + 1 < v.size(); i += 2) {
                b.x0 = std::min(b.x0, v[i]);
                b.x1 = std::max(b.x1, v[i]);
                b.y0 = std::min(b.y0, v[i + 1]);
                b.y1 = std::max(b.y1, v[i + 1]);
            }
            return b;
        }
    }
    return {0, 0, 0, 0};
}

float SegmentDistance(V2 p, V2 a, V2 b) {
    V2 pa = p - a, ba = b - a;
    float len2 = Dot(ba, ba);
    // Position of the nearest point along the segment, held between its ends, which is what gives
    // lines round caps. A segment of zero length is treated as a point.
    float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return Len(pa - ba * h);
}

// Signed distance in shape units: negative inside.
float Distance(const Shape& s, V2 p) {
    const auto& v = s.v;
    switch (s.type) {
        case Shape::Type::Rect: {
            float hw = v[2] * 0.5f, hh = v[3] * 0.5f;
            // The radius cannot exceed half of either side. A 10 x 4 rectangle with radius 3 is
            // drawn with 2, and a point 2 units right of its right side, at mid height, gives 4 +
            // 0 - 2 = 2.
            float r = std::min({s.radius, hw, hh});
            V2 q{std::fabs(p.x - (v[0] + hw)) - (hw - r), std::fabs(p.y - (v[1] + hh)) - (hh - r)};
            V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
        }
        case Shape::Type::Circle:
            return Len(p - V2{v[0], v[1]}) - v[2];
        case Shape::Type::Ellipse: {
            V2 q{(p.x - v[0]), (p.y - v[1])};
            // An approximation that is zero on the outline, built from the scaled length k0 and
            // its gradient k1. With radii 4 and 2, the point 6 units along x gives k0 = 1.5, k1 =
            // 0.375 and a distance of 2.
            float k0 = Len({q.x / v[2], q.y / v[3]});
            float k1 = Len({q.x / (v[2] * v[2]), q.y / (v[3] * v[3])});
            // At the centre k1 is zero and the quotient undefined; the nearest outline is the
            // smaller radius away.
            if (k1 < 1e-6f) return -std::min(v[2], v[3]);
            return k0 * (k0 - 1.0f) / k1;
        }
        case Shape::Type::Line:
            return SegmentDistance(p, {v[0], v[1]}, {v[2], v[3]}) - s.width * 0.5f;
        case Shape::Type::Arc: {
            V2 c{v[0], v[1]};
            float r = v[2];
            float a0 = v[3] * float(M_PI) / 180.0f, a1 = v[4] * float(M_PI) / 180.0f;
            float span = a1 - a0;
            V2 q = p - c;
            // Measures the angle from the arc's start and wraps it into one turn, so arcs may
            // cross 180 degrees. For an arc from 170 to 190, a point at -175 gives -345, then 15,
            // which is within the span of 20. The end must not be below the start, or just the two
            // end caps remain.
            float ang = std::atan2(q.y, q.x) - a0;
            ang = std::fmod(ang, 2.0f * float(M_PI));
            if (ang < 0) ang += 2.0f * float(M_PI);
            float d;
            if (ang <= span) {
                d = std::fabs(Len(q) - r);
            } else {
                // Beyond the span the nearest part of the arc is one of its end points, which
                // gives round caps.
                V2 e0 = c + V2{std::cos(a0), std::sin(a0)} * r;
                V2 e1 = c + V2{std::cos(a1), std::sin(a1)} * r;
                d = std::min(Len(p - e0), Len(p - e1));
            }
            return d - s.width * 0.5f;
        }
        case Shape::Type::Poly: {
            size_t n = v.size() / 2;
            V2 first{v[0], v[1]};
            // Squared distances are compared, leaving a single square root for the end.
            float best = Dot(p - first, p - first);
            bool inside = false;
            // `j` trails `i` and starts at the last vertex, so the closing edge is covered without
            // repeating the first point.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                V2 vi{v[2 * i], v[2 * i + 1]}, vj{v[2 * j], v[2 * j + 1]};
                V2 e = vj - vi, w = p - vi;
                float len2 = Dot(e, e);
                float h = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
                V2 bb = w - e * h;
                best = std::min(best, Dot(bb, bb));
                // Even-odd test: counts the edges crossed to the right of the point. The strict
                // comparisons count a shared vertex once and skip horizontal edges, which keeps
                // the division away from zero.
                if ((vi.y > p.y) != (vj.y > p.y) &&
                    p.x < (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) + vi.x)
                    inside = !inside;
            }
            float dist = std::sqrt(best);
            return inside ? -dist : dist;
        }
    }
    return 1e9f;
}

// `p` and `box` are in shape units, so gradients turn and scale with the shape, while `distancePx`
// is in pixels.
Rgba PaintAt(const Paint& paint, const Box& box, V2 p, float distancePx) {
    switch (paint.kind) {
        case Paint::Kind::Solid:
            return paint.c1;
        case Paint::Kind::Linear: {
            float rad = paint.angle * float(M_PI) / 180.0f;
            V2 dir{std::cos(rad), std::sin(rad)};
            float hw = (box.x1 - box.x0) * 0.5f, hh = (box.y1 - box.y0) * 0.5f;
            // Half the box's length along the gradient direction, so t runs from 0 to 1 across the
            // box at any angle. For a box 100 wide at angle 0 it is 50: the left side gives -50 /
            // 100 + 0.5 = 0, the right side 1.
            float extent = std::fabs(hw * dir.x) + std::fabs(hh * dir.y);
            float t = extent > 0 ? Dot(p - box.Centre(), dir) / (2 * extent) + 0.5f : 0.0f;
            return Mix(paint.c1, paint.c2, t);
        }
        case Paint::Kind::Radial: {
            float r = std::max(box.x1 - box.x0, box.y1 - box.y0) * 0.5f;
            return Mix(paint.c1, paint.c2, r > 0 ? Len(p - box.Centre()) / r : 0.0f);
        }
        case Paint::Kind::Edge:
            // Runs inwards from the outline: with a depth of 8, a pixel 4 px inside gets an even
            // mix, and those deeper than 8 get c2.
            return Mix(paint.c1, paint.c2, -distancePx / paint.depth);
    }
    return paint.c1;
}

void DrawShape(Canvas& canvas, const Shape& s, const Xf& outer, const Rgba& tint) {
    if (s.v.empty()) return;
    Box local = Bounds(s);
    // The shape turns about its own centre first; the surrounding transform then applies to the
    // result.
    Xf xf = outer.Then(Xf::Make(0, 0, 1, s.rot, local.Centre()));
    // Room for the glow and the soft edge, in pixels. The stroke needs none because it lies inside
    // the outline.
    float reachPx = s.glow + 2.0f;
    float reach = reachPx / xf.scale;
    V2 corners[4] = {{local.x0 - reach, local.y0 - reach},
                     {local.x1 + reach, local.y0 - reach},
                     {local.x1 + reach, local.y1 + reach},
                     {local.x0 - reach, local.y1 + reach}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // All four corners are needed, as after a rotation any of them can be the extreme one.
    for (V2 c : corners) {
        V2 q = xf.Apply(c);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    int ix1 = std::min(canvas.Width() - 1, int(std::ceil(x1)));
    int iy1 = std::min(canvas.Height() - 1, int(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            // Samples at the pixel's centre and goes back to shape units, where the distance
            // functions work.
            V2 p = xf.Inverse({float(x) + 0.5f, float(y) + 0.5f});
            float d = Distance(s, p) * xf.scale;
            // Turns the fill into a band of `stroke` pixels just inside the outline. With stroke
            // 3, d = -1 gives -1 and is drawn, while d = -5 gives 2 and stays empty.
            float edge = s.stroke > 0 ? std::max(d, -s.stroke - d) : d;
            float coverage;
            if (s.glow > 0) {
                // Full inside, then a quadratic fade over `glow` pixels: halfway out the coverage
                // is 0.25.
                float t = std::clamp(edge / s.glow, 0.0f, 1.0f);
                coverage = edge <= 0 ? 1.0f : (1.0f - t) * (1.0f - t);
            } else {
                // A ramp one pixel wide centred on the outline, where coverage is 0.5.
                coverage = std::clamp(0.5f - edge, 0.0f, 1.0f);
            }
            coverage *= s.alpha;
            if (coverage <= 0) continue;
            // Cuts into everything drawn on the canvas so far, not just its own group, so the
            // order of commands matters.
            if (s.erase) {
                canvas.Erase(x, y, coverage);
            } else {
                Rgba c = PaintAt(s.paint, local, p, d);
                canvas.Blend(x, y, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a},
                             coverage);
            }
        }
    }
}

// Draws in list order, later commands over earlier ones, and calls itself for each group used.
// Nothing here limits the depth, so groups must not lead back to themselves.
void DrawCommands(Canvas& canvas, const AtlasSource& atlas, const std::vector<Command>& commands,
                  const Xf& xf, float wrapWidth, const Rgba& tint) {
    for (const Command& cmd : commands) {
        if (!cmd.isUse) {
            if (wrapWidth <= 0) {
                DrawShape(canvas, cmd.shape, xf, tint);
                continue;
            }
            // Draws the shape also one region width to the left and right, so a part that leaves
            // one side enters at the other. The shift is added to the final transform and is
            // therefore in pixels, whatever the scale or nesting.
            for (float shift : {-wrapWidth, 0.0f, wrapWidth}) {
                Xf moved = xf;
                moved.tx += shift;
                DrawShape(canvas, cmd.shape, moved, tint);
            }
            continue;
        }
        auto it = atlas.groups.find(cmd.use);
        if (it == atlas.groups.end()) continue;  // the parser only lets known groups through
        // A group's own origin is its top left; rotation and scale turn about it.
        Xf local = Xf::Make(cmd.dx, cmd.dy, cmd.scale, cmd.rot, {0, 0});
        // Tints multiply down the chain: a group at alpha 0.5 used inside another at 0.5 is drawn
        // at 0.25.
        Rgba t = cmd.tint;
        DrawCommands(canvas, atlas, it->second, xf.Then(local), wrapWidth,
                     {tint.r * t.r, tint.g * t.g, tint.b * t.b, tint.a * t.a});
    }
}

}  // namespace

// The region's scale is the outermost transform, so it applies to shapes and nested groups alike.
// A wrap width of 0 turns wrapping off, and the default tint is opaque white, which changes
// nothing.
Image RenderRegion(const AtlasSource& atlas, const RegionSource& region) {
    Canvas canvas(region.width, region.height);
    DrawCommands(canvas, atlas, region.commands, Xf::Make(0, 0, region.scale, 0, {0, 0}),
                 region.wrapX ? float(region.width) : 0.0f, Rgba{});
    return canvas.ToImage();
}

}  // namespace ArtGen
