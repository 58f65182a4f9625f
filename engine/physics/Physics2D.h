#pragma once
// Queries against the 2D physics world, the layer collision matrix and world settings.
#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

class Transform;

struct RaycastHit2D {
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // distance / the ray's length
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    // Shapes take part only within the world's limits: positions within ±kMaxCoordinate
    // (Transform.h), spans within kMaxColliderSize (Collider2D.h); beyond, a collider is
    // left out with a message and templates refuse it with the file and place.
    static constexpr float kMaxRayLength = 100000.0f;

    // First hit along the ray. A ray starting inside a collider hits it at distance 0
    // with the normal opposite the ray. A zero direction or length hits nothing.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kMaxRayLength,
                                uint32_t layerMask = Layers::kAll);
    // Every hit along the ray, nearest first (one per collider).
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = kMaxRayLength,
                                                uint32_t layerMask = Layers::kAll);
    // Overlaps; the single-result forms return the oldest matching collider.
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = Layers::kAll);
    static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = Layers::kAll);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask = Layers::kAll);
    // A box of `size` centred on `center`, turned by `angle` degrees (0: axis-aligned).
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle = 0,
                                  uint32_t layerMask = Layers::kAll);
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle = 0,
                                                  uint32_t layerMask = Layers::kAll);

    // Layer collision matrix; by default every pair collides except "Player" with "Player".
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static uint32_t GetLayerCollisionMask(int layer);
    static void ResetLayerCollisionMatrix();

    static Vec2 gravity();  // (0, -9.81) unless changed
    static void SetGravity(Vec2 g);
    // Queries report trigger colliders (on by default).
    static bool queriesHitTriggers;

    // Runs one physics step by hand (sync, step, write back, messages) outside the frame
    // loop: tools and benchmarks. The frame loop runs it by itself every fixed step.
    static void Simulate(float step);
    // Fraction of the fixed step elapsed since the last one, for drawing interpolated poses.
    static float InterpolationAlpha();
    // Where a point of `t`'s object is to be drawn: moved with the nearest interpolating
    // body above it, or its plain world position.
    static Vec3 InterpolatedPosition(const Transform& t, float alpha);
};

}  // namespace Engine
