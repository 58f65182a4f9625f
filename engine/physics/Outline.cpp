/*
 * Turns touching counter-clockwise polygons into the edges that still face open space.
 * VisibleBoundary cuts each side of one piece where neighbours touch or cross it, then keeps the
 * stretches no neighbour hides. Ghosts takes one such stretch and picks the vertices that precede
 * and follow it along the outline. Neither keeps state between calls, but Ghosts can only link to
 * what it is given, so the boundaries of the piece and its neighbours have to be computed first.
 */
#include "engine/physics/Outline.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Geometry.h"

namespace Engine::PhysicsOutline {

namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// A cut on a side: t is the fraction of the way from a to b. For a neighbour's corner, p is that
// corner itself rather than its projection, so both outlines end in the same point.
struct Split {
    float t;
    Vec2 p;
};

// Signed angle in radians from one direction to the next, positive for a left turn: from (1, 0) to
// (0, 1) it is pi/2.
float Turn(Vec2 din, Vec2 dout) { return std::atan2(Cross(din, dout), Vec2::Dot(din, dout)); }
}  // namespace

// Each stretch between two cuts is judged by its midpoint alone. Take a side from (0, 0) to (4, 0)
// with a neighbour below it from x = 1 to x = 2: the cuts fall at t = 0, 0.25, 0.5 and 1, the
// middle stretch is hidden, and (0, 0)-(1, 0) and (2, 0)-(4, 0) remain.
std::vector<Segment> VisibleBoundary(const Piece& self, const std::vector<Piece>& neighbours) {
    std::vector<Segment> out;
    const auto& poly = *self.poly;
    size_t n = poly.size();
    std::vector<Split> splits;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n], d = b - a;
        float len2 = d.SqrLength();
        // Repeated points make a side without length, which would divide by zero below.
        if (len2 <= 0) continue;
        float len = std::sqrt(len2);
        splits.clear();
        splits.push_back({0, a});
        splits.push_back({1, b});
        for (const Piece& nb : neighbours) {
            const auto& q = *nb.poly;
            for (size_t k = 0, m = q.size(); k < m; ++k) {
                Vec2 v = q[k];
                float t = Vec2::Dot(v - a, d) / len2;
                // The corner has to lie within kJoin of the side's line and more than kJoin from
                // both ends, where a cut would only split off a sliver.
                if (t > 0 && t < 1 && std::fabs(Cross(d, v - a)) / len < kJoin && t * len > kJoin &&
                    (1 - t) * len > kJoin)
                    splits.push_back({t, v});
                float tc;
                if (PhysicsGeometry::SegmentsCross(a, b, v, q[(k + 1) % m], &tc))
                    splits.push_back({tc, a + d * tc});
            }
        }
        std::sort(splits.begin(), splits.end(),
                  [](const Split& x, const Split& y) { return x.t < y.t; });
        // The right-hand normal, which points out of a counter-clockwise polygon.
        Vec2 normal = Vec2{d.y, -d.x} / len;
        for (size_t k = 0; k + 1 < splits.size(); ++k) {
            Vec2 p0 = splits[k].p, p1 = splits[k + 1].p;
            // Also drops the empty stretches between equal cuts, as when two neighbours share a
            // corner on this side.
            if ((p1 - p0).Length() < kJoin) continue;
            Vec2 mid = (p0 + p1) * 0.5f;
            // The probes stand 0.002 off the side, twice the joining distance, so a neighbour
            // separated by a tiny gap still counts as touching.
            Vec2 outside = mid + normal * (2 * kJoin), inside = mid - normal * (2 * kJoin);
            bool hidden = false;
            for (const Piece& nb : neighbours) {
                bool outIn = PhysicsGeometry::PointInPolygon(outside, *nb.poly);
                // Shared with a neighbour (solid on both sides) or buried in it.
                if (outIn) {
                    hidden = true;
                    break;
                }
                // The same face twice (duplicated pieces): the older piece keeps it.
                if (nb.id < self.id && PhysicsGeometry::PointInPolygon(inside, *nb.poly)) {
                    // With pieces 3 and 7 in the same place, 7 gives up the face here and 3 keeps
                    // it.
                    hidden = true;
                    break;
                }
            }
            if (!hidden) out.push_back({p0, p1});
        }
    }
    return out;
}

void Ghosts(const Segment& s, const std::vector<const Segment*>& candidates, Vec2& before,
            Vec2& after, Seam seam) {
    Vec2 dir = s.b - s.a;
    const Segment* prev = nullptr;
    const Segment* next = nullptr;
    // Below any angle atan2 returns, so the first segment that fits is taken.
    float prevTurn = -10, nextTurn = -10;
    for (const Segment* c : candidates) {
        // The candidates include the segment itself, which must not become its own neighbour.
        if (c->a == s.a && c->b == s.b) continue;
        if ((c->b - s.a).Length() < kJoin) {
            // Where several outlines meet in one point, the sharpest left turn wins. The solid is
            // on the left, so that is the segment hugging the same solid most closely.
            float t = Turn(c->b - c->a, dir);
            if (t > prevTurn) {
                prevTurn = t;
                prev = c;
            }
        }
        if ((c->a - s.b).Length() < kJoin) {
            float t = Turn(dir, c->b - c->a);
            if (t > nextTurn) {
                nextTurn = t;
                next = c;
            }
        }
    }
    // Bent straight continuations: Box2D then snaps deep polygon contacts near the seam
    // to the face normal instead of dropping them.
    auto turned = [](Vec2 v, float a) {
        float c = std::cos(a), sn = std::sin(a);
        return Vec2{c * v.x - sn * v.y, sn * v.x + c * v.y};
    };
    // Both are angles in radians. For a segment along (1, 0) that starts at (0, 0), after a
    // straight one of length 1, the vertex before it moves from (-1, 0) to about (-1, -0.01),
    // slightly towards the open side.
    const float straight = 1e-3f, bend = 0.01f;
    const bool bent = seam == Seam::Bent;
    // A free start gets a corner on the solid side: a segment from (0, 0) to (2, 0) has its solid
    // above, so the vertex before it is (0, 2).
    if (!prev)
        before = s.a - Vec2{dir.y, -dir.x};
    else if (bent && std::fabs(prevTurn) < straight)
        before = s.a - turned(dir, bend) * ((prev->b - prev->a).Length() / dir.Length());
    else
        before = prev->a;
    // The mirror case at the other end: for the same segment a free end gives (2, 2).
    if (!next)
        after = s.b + Vec2{-dir.y, dir.x};
    else if (bent && std::fabs(nextTurn) < straight)
        after = s.b + turned(dir, -bend) * ((next->b - next->a).Length() / dir.Length());
    else
        after = next->b;
}

}  // namespace Engine::PhysicsOutline
