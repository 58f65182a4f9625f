/*
 * Turns object transforms into plane frames and collider shapes into outlines Box2D can take.
 * Frames are built from an object's rotation, scale and position and multiplied up the parent
 * chain. TransformShape maps a shape through such a frame, checks its size, cleans its points and
 * puts a polygon in counter-clockwise order. ConvexPieces relies on that order when it cuts the
 * polygon up, so it has to come after. The distance and containment functions take shapes and
 * points in one common frame, and no state is kept between calls.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/GameObject.h"

namespace Engine::PhysicsGeometry {

namespace {
// Positive when b points to the left of a: (1,0) and (0,1) give 1. The convexity, winding and ear
// tests rest on this sign.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

// The result applies o first, then this frame. A shift of 3 followed by a scale of 2 gives tx = 6;
// the other order keeps tx = 3.
Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.m00 = m00 * o.m00 + m01 * o.m10;
    r.m01 = m00 * o.m01 + m01 * o.m11;
    r.m10 = m10 * o.m00 + m11 * o.m10;
    r.m11 = m10 * o.m01 + m11 * o.m11;
    r.tx = m00 * o.tx + m01 * o.ty + tx;
    r.ty = m10 * o.tx + m11 * o.ty + ty;
    return r;
}

namespace {
// Upper-left 2x2 of the rotation matrix of a unit quaternion.
void Rotation2(const Quat& q, float& r00, float& r01, float& r10, float& r11) {
    // A quarter turn about z has z = w = 0.7071, which gives r00 = 0, r01 = -1, r10 = 1 and r11 =
    // 0. A tilt about x or y shortens the axes instead.
    r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    r01 = 2 * (q.x * q.y - q.z * q.w);
    r10 = 2 * (q.x * q.y + q.z * q.w);
    r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
}
}  // namespace

Affine2 LocalAffine(const GameObject& obj) {
    const Transform& t = obj.transform();
    float r00, r01, r10, r11;
    Rotation2(t.localRotation(), r00, r01, r10, r11);
    Vec3 s = t.localScale();
    Vec3 p = t.localPosition();
    Affine2 a;
    a.m00 = r00 * s.x;
    a.m01 = r01 * s.y;
    a.m10 = r10 * s.x;
    a.m11 = r11 * s.y;
    a.tx = p.x;
    a.ty = p.y;
    return a;
}

// Each parent is multiplied on the left, so the object's own frame applies first. A turned child
// below an unevenly scaled parent comes out sheared, which a pose and a scale could not express.
Affine2 WorldAffine(const GameObject& obj) {
    Affine2 a = LocalAffine(obj);
    for (const GameObject* p = obj.parent(); p; p = p->parent()) a = LocalAffine(*p) * a;
    return a;
}

Affine2 RelativeAffine(const GameObject& obj, const GameObject& ancestor) {
    Affine2 a;
    // Stops before the ancestor, leaving its own frame out. If the ancestor is not above the
    // object, the walk runs to the root and gives the world frame.
    for (const GameObject* o = &obj; o && o != &ancestor; o = o->parent()) a = LocalAffine(*o) * a;
    return a;
}

void WorldPose(const GameObject& obj, Vec2& position, float& angle) {
    Vec3 p = obj.transform().position();
    position = {p.x, p.y};
    float r00, r01, r10, r11;
    Rotation2(obj.transform().rotation(), r00, r01, r10, r11);
    // An unrotated object gets exactly 0. A half turn has r10 = 0 as well, so the sign of r00 has
    // to tell the two apart.
    angle = (r10 == 0 && r00 > 0) ? 0.0f : std::atan2(r10, r00);
}

Vec2 LossyScale2(const GameObject& obj) {
    Vec3 s = obj.transform().lossyScale();
    return {s.x, s.y};
}

// The rectangle (0,0), (2,0), (2,1), (0,1) adds up 0 + 2 + 2 + 0, halved to 2; walked clockwise it
// gives -2.
float SignedArea(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) a += Cross(poly[i], poly[(i + 1) % n]);
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& p) {
    size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        // Zero fails too, so a straight corner or a clockwise outline is not convex here. A
        // five-pointed star drawn in one line turns left at each corner and would pass, so the
        // outline must not cross itself.
        if (Cross(b - a, c - b) <= 0) return false;
    }
    return true;
}

// Solves a + r * t = c + s * u. For (0,0)-(2,0) and (1,-1)-(1,1), den is 4 and t and u are both 2
// / 4 = 0.5. Meeting at an end does not count, nor do parallel segments, even overlapping ones.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float* tOnAB) {
    Vec2 r = b - a, s = d - c;
    float den = Cross(r, s);
    if (den == 0) return false;
    float t = Cross(c - a, s) / den;
    float u = Cross(c - a, r) / den;
    if (t <= 0 || t >= 1 || u <= 0 || u >= 1) return false;
    if (tOnAB) *tOnAB = t;
    return true;
}

bool PolylineSelfIntersects(const std::vector<Vec2>& p, bool closed) {
    size_t n = p.size();
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i)
        for (size_t j = i + 1; j < segs; ++j) {
            bool adjacent = j == i + 1 || (closed && i == 0 && j == segs - 1);
            Vec2 a = p[i], b = p[(i + 1) % n], c = p[j], d = p[(j + 1) % n];
            if (adjacent) {
                // Adjacent segments only meet at their shared end unless they fold back.
                Vec2 shared = j == i + 1 ? b : a;
                Vec2 e1 = (j == i + 1 ? a : b) - shared, e2 = (j == i + 1 ? d : c) - shared;
                // Both edges leave the shared point in the same direction when the line folds
                // back. (0,0), (2,0), (1,0) gives e1 = (-2,0) and e2 = (-1,0), so the cross
                // product is 0 and the dot product 2.
                if (std::fabs(Cross(e1, e2)) < 1e-9f && Vec2::Dot(e1, e2) > 0) return true;
                continue;
            }
            if (SegmentsCross(a, b, c, d)) return true;
            // Touching at a point counts as well (the outline would pinch).
            if ((ClosestOnSegment(c, a, b) - c).SqrLength() < 1e-10f ||
                (ClosestOnSegment(d, a, b) - d).SqrLength() < 1e-10f)
                return true;
        }
    return false;
}

namespace {
void PointBounds(const std::vector<Vec2>& points, Vec2& lo, Vec2& hi) {
    lo = hi = points.empty() ? Vec2{} : points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
}

// Drops, in place, points too near the one before (all of them when one is not finite)
// and, on a closed outline, collinear middle points.
void CleanPoints(std::vector<Vec2>& out, bool closed) {
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        Vec2 p = out[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            out.clear();
            return;
        }
        // Measured from the last point kept, not the last one read, so a run of close points is
        // thinned and not lost whole: at 0, 0.003 and 0.006 the second goes and the third stays.
        if (kept > 0 && (p - out[kept - 1]).Length() < kMinVertexDistance) continue;
        out[kept++] = p;
    }
    out.resize(kept);
    if (closed) {
        while (out.size() > 1 && (out.front() - out.back()).Length() < kMinVertexDistance)
            out.pop_back();
        // Drop collinear middle points.
        bool changed = true;
        while (changed && out.size() >= 3) {
            changed = false;
            for (size_t i = 0; i < out.size(); ++i) {
                size_t n = out.size();
                Vec2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
                float len = (c - a).Length();
                // The cross product over the length is b's distance from the line through a and c.
                // The dot test keeps the tip of a spike, so that PolylineSelfIntersects can refuse
                // it.
                if (len > 0 && std::fabs(Cross(b - a, c - a)) / len < 1e-5f &&
                    Vec2::Dot(b - a, c - b) > 0) {
                    out.erase(out.begin() + static_cast<long>(i));
                    changed = true;
                    break;
                }
            }
        }
    }
}
}  // namespace

std::string SizeProblem(Vec2 span) {
    auto text = [](float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    };
    return "spans " + text(span.x) + " x " + text(span.y) + " units, more than the limit of " +
           text(kMaxColliderSize);
}

// in and out must be different objects, since out.points is emptied before in.points is read. On
// failure out is left partly filled and problem says why.
bool TransformShape(const ColliderShape& in, const Affine2& a, ColliderShape& out,
                    std::string& problem) {
    // Reset field by field, so that the points keep their room from the last call.
    out.kind = in.kind;
    out.points.clear();
    out.center = {};
    out.radius = 0;
    if (in.kind == ColliderShape::Kind::Circle) {
        // A circle stays a circle under uneven scale and takes the longer axis: scale (2,3) and
        // radius 1 give radius 3.
        float sx = std::sqrt(a.m00 * a.m00 + a.m10 * a.m10);
        float sy = std::sqrt(a.m01 * a.m01 + a.m11 * a.m11);
        out.center = a.Apply(in.center);
        out.radius = in.radius * std::max(sx, sy);
        // Written as a negated <= so that a NaN radius fails as well.
        if (!(out.radius * 2 <= kMaxColliderSize)) {
            problem = SizeProblem({out.radius * 2, out.radius * 2});
            return false;
        }
        if (!(out.radius >= kMinVertexDistance * 0.5f) || !std::isfinite(out.radius) ||
            !std::isfinite(out.center.x) || !std::isfinite(out.center.y)) {
            problem = "has a zero or invalid radius";
            return false;
        }
        return true;
    }
    std::vector<Vec2>& pts = out.points;
    pts.reserve(in.points.size());
    for (Vec2 p : in.points) pts.push_back(a.Apply(p));
    if (!pts.empty()) {
        Vec2 lo, hi;
        PointBounds(pts, lo, hi);
        if (!(hi.x - lo.x <= kMaxColliderSize) || !(hi.y - lo.y <= kMaxColliderSize)) {
            problem = SizeProblem(hi - lo);
            return false;
        }
    }
    bool closed = in.kind == ColliderShape::Kind::Polygon;
    CleanPoints(out.points, closed);
    if (closed) {
        if (out.points.size() < 3) {
            problem =
                in.points.size() < 3 ? "has fewer than three points" : "has zero size or no area";
            return false;
        }
        float area = SignedArea(out.points);
        if (std::fabs(area) < 1e-6f) {
            problem = "has zero size or no area";
            return false;
        }
        // A mirroring frame, such as a scale of -1 in x, turns the winding round, and ConvexPieces
        // needs it counter-clockwise.
        if (area < 0) std::reverse(out.points.begin(), out.points.end());
        if (PolylineSelfIntersects(out.points, true)) {
            problem = "intersects itself";
            return false;
        }
        // Start at the lowest vertex, so that mirrored copies of a shape compare equal.
        auto lowest = std::min_element(out.points.begin(), out.points.end(), [](Vec2 a, Vec2 b) {
            return a.y < b.y || (a.y == b.y && a.x < b.x);
        });
        std::rotate(out.points.begin(), lowest, out.points.end());
        return true;
    }
    if (out.points.size() < 2) {
        problem = in.points.size() < 2 ? "has fewer than two points" : "has zero length";
        return false;
    }
    if (PolylineSelfIntersects(out.points, false)) {
        problem = "intersects itself";
        return false;
    }
    return true;
}

// A convex polygon within the limit comes back whole, a larger one is cut as a fan, and a concave
// one into triangles. maxVertices must be at least 3, or the fan loop would not advance.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& ccw, int maxVertices) {
    std::vector<std::vector<Vec2>> out;
    if (IsConvex(ccw) && static_cast<int>(ccw.size()) <= maxVertices) {
        out.push_back(ccw);
        return out;
    }
    if (IsConvex(ccw)) {
        // Fan of convex pieces sharing the first vertex.
        size_t i = 1;
        while (i + 1 < ccw.size()) {
            std::vector<Vec2> piece{ccw[0]};
            // With 12 vertices and a limit of 8, the first piece is vertex 0 with 1 to 7 and the
            // second is 0 with 7 to 11. Starting again at end makes the two share an edge.
            size_t end = std::min(ccw.size() - 1, i + static_cast<size_t>(maxVertices) - 2);
            for (size_t k = i; k <= end; ++k) piece.push_back(ccw[k]);
            out.push_back(piece);
            i = end;
        }
        return out;
    }
    // Ear clipping into triangles.
    std::vector<Vec2> v = ccw;
    size_t guard = 0;
    while (v.size() > 3 && guard++ < 10000) {
        size_t n = v.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
            if (Cross(b - a, c - b) <= 0) continue;
            bool inside = false;
            for (size_t k = 0; k < n && !inside; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                Vec2 p = v[k];
                inside = Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 &&
                         Cross(a - c, p - c) >= 0;
            }
            if (inside) continue;
            // A sliver is not handed out, but its corner is still removed so that the clipping can
            // go on.
            if (std::fabs(Cross(b - a, c - a)) > 1e-7f) out.push_back({a, b, c});
            v.erase(v.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // When no corner can be cut, the loop ends and the pieces found so far are returned.
        if (!clipped) break;
    }
    if (v.size() == 3 && std::fabs(SignedArea(v)) > 1e-7f) out.push_back(v);
    return out;
}

bool PointInPolygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool in = false;
    for (size_t i = 0, n = poly.size(), j = n - 1; i < n; j = i++) {
        Vec2 a = poly[i], b = poly[j];
        // Counts the edges a ray towards +x crosses. The uneven test on y counts a shared vertex
        // once and passes over level edges, so the division does not meet zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len2 = d.SqrLength();
    // A segment of no length has no direction, so its start is the answer and the division by len2
    // is avoided.
    if (len2 <= 0) return a;
    float t = Mathf::Clamp01(Vec2::Dot(p - a, d) / len2);
    return a + d * t;
}

bool Contains(const ColliderShape& s, Vec2 p) {
    switch (s.kind) {
        case ColliderShape::Kind::Circle:
            return (p - s.center).SqrLength() <= s.radius * s.radius;
        case ColliderShape::Kind::Polygon:
            return PointInPolygon(p, s.points);
        case ColliderShape::Kind::Chain:
            return false;
    }
    return false;
}

// A point inside a circle or polygon comes back unchanged. For a circle of radius 2 at (0,0), p =
// (6,0) gives (2,0). A chain needs at least one point, since n - 1 is unsigned.
Vec2 ClosestPoint(const ColliderShape& s, Vec2 p) {
    if (s.kind == ColliderShape::Kind::Circle) {
        Vec2 d = p - s.center;
        float len = d.Length();
        if (len <= s.radius) return p;
        return s.center + d * (s.radius / len);
    }
    if (s.kind == ColliderShape::Kind::Polygon && PointInPolygon(p, s.points)) return p;
    Vec2 best = p;
    float bestD = std::numeric_limits<float>::infinity();
    size_t n = s.points.size();
    size_t segs = s.kind == ColliderShape::Kind::Polygon ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        Vec2 c = ClosestOnSegment(p, s.points[i], s.points[(i + 1) % n]);
        float d = (c - p).SqrLength();
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    return best;
}

// room is the caller's buffer for the mapped points, so repeated calls can reuse its memory. lo
// and hi may have been written even when the result is false.
bool MappedBounds(const ColliderShape& in, const Affine2& a, std::vector<Vec2>& room, Vec2& lo,
                  Vec2& hi) {
    if (in.kind == ColliderShape::Kind::Circle) {
        float sx = std::sqrt(a.m00 * a.m00 + a.m10 * a.m10);
        float sy = std::sqrt(a.m01 * a.m01 + a.m11 * a.m11);
        Vec2 c = a.Apply(in.center);
        float r = in.radius * std::max(sx, sy);
        lo = c - Vec2{r, r};
        hi = c + Vec2{r, r};
    } else {
        if (in.points.empty()) return false;
        room.clear();
        for (Vec2 p : in.points) room.push_back(a.Apply(p));
        PointBounds(room, lo, hi);
    }
    return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) &&
           std::isfinite(hi.y) && hi.x - lo.x <= kMaxColliderSize &&
           hi.y - lo.y <= kMaxColliderSize;
}

void ShapeBounds(const ColliderShape& s, Vec2& lo, Vec2& hi) {
    if (s.kind == ColliderShape::Kind::Circle) {
        lo = s.center - Vec2{s.radius, s.radius};
        hi = s.center + Vec2{s.radius, s.radius};
        return;
    }
    PointBounds(s.points, lo, hi);
}

}  // namespace Engine::PhysicsGeometry
