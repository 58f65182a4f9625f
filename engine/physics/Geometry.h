#pragma once
// Plane geometry for the physics layer: 2D affine frames of the object hierarchy and
// polygon helpers (cleaning, convexity, triangulation, distances).
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace Engine {
class GameObject;
}

namespace Engine::PhysicsGeometry {

// Smallest distance between distinct vertices the solver accepts.
constexpr float kMinVertexDistance = 0.0055f;

struct Affine2 {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    float Det() const { return m00 * m11 - m01 * m10; }
    bool operator==(const Affine2&) const = default;
};

// The object's local frame in its parent's frame (rotation projected onto the plane).
Affine2 LocalAffine(const GameObject& obj);
// The object's frame in world space.
Affine2 WorldAffine(const GameObject& obj);
// The object's frame in `ancestor`'s own frame (identity when they are the same).
Affine2 RelativeAffine(const GameObject& obj, const GameObject& ancestor);
// World position and z angle (radians) of an object, as a body pose.
void WorldPose(const GameObject& obj, Vec2& position, float& angle);
// Product of the scales from the object up to the root, in x and y.
Vec2 LossyScale2(const GameObject& obj);

// "spans W x H units, more than the limit of ...".
std::string SizeProblem(Vec2 span);
// The shape mapped through `a`; returns false with `problem` set when it is degenerate or
// larger than kMaxColliderSize (polygons come out counter-clockwise without repeated or
// collinear points).
bool TransformShape(const ColliderShape& in, const Affine2& a, ColliderShape& out,
                    std::string& problem);

float SignedArea(const std::vector<Vec2>& poly);
bool IsConvex(const std::vector<Vec2>& ccw);
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float* tOnAB = nullptr);
bool PolylineSelfIntersects(const std::vector<Vec2>& pts, bool closed);
// Splits a simple counter-clockwise polygon into convex pieces of at most `maxVertices`.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& ccw, int maxVertices);
bool PointInPolygon(Vec2 p, const std::vector<Vec2>& poly);
Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b);
Vec2 ClosestPoint(const ColliderShape& worldShape, Vec2 p);
bool Contains(const ColliderShape& worldShape, Vec2 p);
void ShapeBounds(const ColliderShape& worldShape, Vec2& lo, Vec2& hi);
// The bounds of a shape that TransformShape took whole through a frame of the same
// rotation and scale (no point dropped), mapped through `a` alone: its points are mapped as
// TransformShape maps them. False when they are not finite or too large.
bool MappedBounds(const ColliderShape& in, const Affine2& a, std::vector<Vec2>& room, Vec2& lo,
                  Vec2& hi);

}  // namespace Engine::PhysicsGeometry
