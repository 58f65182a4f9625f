#pragma once
// Collision shapes. A collider belongs to the nearest enabled Rigidbody2D on its object
// or above it; with none it is static level geometry. Touching solid static boxes and
// polygons are joined into one smooth outline, so bodies slide across their seams.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Rigidbody2D;

// A collider spans at most kMaxColliderSize units along x and along y, its objects'
// scales included: templates refuse larger ones, and physics leaves them out.
constexpr float kMaxColliderSize = 1000.0f;

// Axis-aligned bounds in world units.
struct Bounds {
    Vec2 center;
    Vec2 extents;
    Vec2 size() const { return extents * 2.0f; }
    Vec2 min() const { return center - extents; }
    Vec2 max() const { return center + extents; }
    bool Contains(Vec2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x &&
               p.y >= center.y - extents.y && p.y <= center.y + extents.y;
    }
};

// A collider's outline in its object's local space (offset applied).
struct ColliderShape {
    enum class Kind { Polygon, Circle, Chain };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon (closed) or chain (open)
    Vec2 center;               // circle
    float radius = 0;          // circle
    bool operator==(const ColliderShape&) const = default;
};

namespace PhysicsDetail {
struct ColliderRuntime {
    int slot = -1;
    ColliderRuntime() = default;
    ColliderRuntime(const ColliderRuntime&) {}
    ColliderRuntime& operator=(const ColliderRuntime&) { return *this; }
};
// The world bounds last worked out, for the local shape and world frame they came from:
// bounds are read several times a step while most colliders neither move nor change.
struct BoundsMemo {
    bool valid = false;
    ColliderShape local;
    ColliderShape world;  // room for the shape in world space, reused
    bool whole = false;   // the world shape kept every point of the local one
    float frame[6] = {};
    Bounds bounds;
    BoundsMemo() = default;
    BoundsMemo(const BoundsMemo&) {}
    BoundsMemo& operator=(const BoundsMemo&) { return *this; }
};
}  // namespace PhysicsDetail

class Collider2D : public Component {
public:
    Vec2 offset;
    bool isTrigger = false;
    template <class V>
    void VisitFields(V& v) {
        Component::VisitFields(v);
        v.Field("offset", offset);
        v.Field("isTrigger", isTrigger);
    }

    virtual ColliderShape LocalShape() const = 0;
    // Whether LocalShape() equals `s`, told without building it where a kind can.
    virtual bool LocalShapeIs(const ColliderShape& s) const { return LocalShape() == s; }
    virtual const char* KindName() const = 0;
    // The local shape (its object's scale aside) against kMaxColliderSize.
    std::string CheckFields() const override;

    // The body this collider moves with, or null when it is static.
    Rigidbody2D* attachedRigidbody() const;
    // World bounds of the shape (empty at the object's position when the shape is invalid).
    Bounds bounds() const;
    // The point of the collider nearest to `p` (p itself when inside).
    Vec2 ClosestPoint(Vec2 p) const;
    bool OverlapPoint(Vec2 p) const;
    // The shape is not degenerate and takes part in physics.
    bool shapeValid() const;
    // Rebuilds the physics shape after fields were changed by code.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    PhysicsDetail::ColliderRuntime& runtime() { return rt_; }
    const PhysicsDetail::ColliderRuntime& runtime() const { return rt_; }

private:
    PhysicsDetail::ColliderRuntime rt_;
    mutable PhysicsDetail::BoundsMemo boundsMemo_;
};

class BoxCollider2D : public Collider2D {
    BR_COMPONENT(BoxCollider2D, Collider2D, size)
public:
    Vec2 size{1, 1};
    ColliderShape LocalShape() const override;
    bool LocalShapeIs(const ColliderShape& s) const override;
    const char* KindName() const override { return "box collider"; }
};

class CircleCollider2D : public Collider2D {
    BR_COMPONENT(CircleCollider2D, Collider2D, radius)
public:
    float radius = 0.5f;
    ColliderShape LocalShape() const override;
    const char* KindName() const override { return "circle collider"; }
};

// A closed polygon; concave outlines are split into convex pieces.
class PolygonCollider2D : public Collider2D {
    BR_COMPONENT(PolygonCollider2D, Collider2D, points)
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    ColliderShape LocalShape() const override;
    const char* KindName() const override { return "polygon collider"; }
};

// An open chain of segments, solid from both sides.
class EdgeCollider2D : public Collider2D {
    BR_COMPONENT(EdgeCollider2D, Collider2D, points)
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
    ColliderShape LocalShape() const override;
    const char* KindName() const override { return "edge collider"; }
};

}  // namespace Engine
