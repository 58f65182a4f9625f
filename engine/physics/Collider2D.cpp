// The collider components' own operations: shapes, bounds, closest points and limits.
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsInternal.h"

// Registers the four collider kinds and implements what they share. Each kind gives its outline
// through LocalShape; the base class checks its size, and answers bounds and point queries from
// the shape carried into the world. Enabling, disabling and refreshing are passed on to physics.
// Only bounds() keeps its last result here, together with the local shape and object frame it came
// from, so a collider that has not changed skips the work.
BR_REGISTER_COMPONENT(Engine::BoxCollider2D)
BR_REGISTER_COMPONENT(Engine::CircleCollider2D)
BR_REGISTER_COMPONENT(Engine::PolygonCollider2D)
BR_REGISTER_COMPONENT(Engine::EdgeCollider2D)

namespace Engine {

void Collider2D::OnEnable() { PhysicsInternal::AddCollider(*this); }
void Collider2D::OnDisable() { PhysicsInternal::RemoveCollider(*this); }
void Collider2D::Refresh() { PhysicsInternal::RefreshCollider(*this); }

// Returns an empty string when the shape is acceptable, otherwise the problem in words.
std::string Collider2D::CheckFields() const {
    ColliderShape s = LocalShape();
    Vec2 lo, hi;
    PhysicsGeometry::ShapeBounds(s, lo, hi);
    Vec2 span = hi - lo;
    // Written as a negated comparison so that a span that is not a number is refused too; a plain
    // "greater than" would let it through.
    if (!(span.x <= kMaxColliderSize) || !(span.y <= kMaxColliderSize))
        return std::string(KindName()) + " " + PhysicsGeometry::SizeProblem(span);
    if (!WithinWorld({lo.x, lo.y, 0}) || !WithinWorld({hi.x, hi.y, 0}))
        return std::string(KindName()) + " reaches beyond the world's limit of ±" +
               std::to_string(static_cast<int>(kMaxCoordinate));
    return {};
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject() ? PhysicsInternal::OwnerBody(*gameObject()) : nullptr;
}

bool Collider2D::shapeValid() const {
    ColliderShape s;
    return gameObject() && PhysicsInternal::WorldShape(*this, s);
}

Bounds Collider2D::bounds() const {
    Bounds b;
    if (!gameObject()) return b;
    PhysicsGeometry::Affine2 a = PhysicsGeometry::WorldAffine(*gameObject());
    const float frame[6] = {a.m00, a.m01, a.m10, a.m11, a.tx, a.ty};
    auto& memo = boundsMemo_;
    bool sameShape = memo.valid && LocalShapeIs(memo.local);
    // The frame is compared byte by byte. A difference without meaning, such as 0 against -0, only
    // costs a recalculation.
    if (sameShape && std::memcmp(frame, memo.frame, sizeof frame) == 0) return memo.bounds;
    // Moved only (a running character): the shape stays as sound as it was, and its bounds
    // follow its points.
    Vec2 lo, hi;
    // The first four floats are scale and rotation, the last two the position, so a move from x 5
    // to x 6 comes this way and a turn does not. The world shape must have kept every point, or
    // points it dropped would count in the bounds.
    if (sameShape && memo.whole && std::memcmp(frame, memo.frame, 4 * sizeof(float)) == 0 &&
        PhysicsGeometry::MappedBounds(memo.local, a, memo.world.points, lo, hi)) {
        b.center = (lo + hi) * 0.5f;
        b.extents = (hi - lo) * 0.5f;
        std::copy(frame, frame + 6, memo.frame);
        memo.bounds = b;
        return b;
    }
    ColliderShape local = LocalShape();
    ColliderShape& s = memo.world;
    std::string problem;
    // On failure the bounds shrink to the object's position and nothing is remembered, so the next
    // call tries again.
    if (!PhysicsGeometry::TransformShape(local, a, s, problem)) {
        b.center = transform().position().xy();
        return b;
    }
    PhysicsGeometry::ShapeBounds(s, lo, hi);
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    memo.valid = true;
    // Must come before the move below, which empties local.
    memo.whole = s.points.size() == local.points.size();
    memo.local = std::move(local);
    std::copy(frame, frame + 6, memo.frame);
    memo.bounds = b;
    return b;
}

// Without an object or a valid shape the answer is p itself, the same as for a point inside, so a
// distance of zero alone does not prove an overlap.
Vec2 Collider2D::ClosestPoint(Vec2 p) const {
    ColliderShape s;
    if (!gameObject() || !PhysicsInternal::WorldShape(*this, s)) return p;
    return PhysicsGeometry::ClosestPoint(s, p);
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    ColliderShape s;
    return gameObject() && PhysicsInternal::WorldShape(*this, s) && PhysicsGeometry::Contains(s, p);
}

namespace {
// Counter-clockwise from the lower left; a negative size gives the same box as a positive one.
// Size (2, 4) at offset (1, 0) gives (0, -2), (2, -2), (2, 2), (0, 2).
std::array<Vec2, 4> BoxCorners(Vec2 size, Vec2 offset) {
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    return {offset + Vec2{-hx, -hy}, offset + Vec2{hx, -hy}, offset + Vec2{hx, hy},
            offset + Vec2{-hx, hy}};
}
}  // namespace

ColliderShape BoxCollider2D::LocalShape() const {
    ColliderShape s;
    auto corners = BoxCorners(size, offset);
    s.points.assign(corners.begin(), corners.end());
    return s;
}

// Compares corners on the stack, sparing the vector LocalShape would allocate. Both use
// BoxCorners, so unchanged fields give exactly equal floats. A field newly set in LocalShape must
// be checked here as well.
bool BoxCollider2D::LocalShapeIs(const ColliderShape& s) const {
    if (s.kind != ColliderShape::Kind::Polygon || s.points.size() != 4 || !(s.center == Vec2{}) ||
        s.radius != 0)
        return false;
    auto corners = BoxCorners(size, offset);
    return std::equal(corners.begin(), corners.end(), s.points.begin());
}

ColliderShape CircleCollider2D::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = offset;
    s.radius = radius;
    return s;
}

// The kind stays Polygon, so the last point joins the first without being repeated.
ColliderShape PolygonCollider2D::LocalShape() const {
    ColliderShape s;
    for (Vec2 p : points) s.points.push_back(p + offset);
    return s;
}

ColliderShape EdgeCollider2D::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Chain;
    for (Vec2 p : points) s.points.push_back(p + offset);
    return s;
}

}  // namespace Engine
