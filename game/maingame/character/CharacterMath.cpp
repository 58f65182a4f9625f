/*
 * Computes turning angles and the fly-off arc from plain values, keeping nothing between calls.
 * Cube reads its body angle, passes it through these functions and writes the result back, while
 * MakeArc prepares an Arc that PointAt then samples by progress from 0 to 1.
 */
#include "game/maingame/character/CharacterMath.h"

#include <cmath>

namespace Bontu::MainGame::CharacterMath {

using Engine::Vec2;

float SignedAngle(Vec2 a, Vec2 b) {
    float la = a.Length(), lb = b.Length();
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    float c = Engine::Mathf::Clamp(Vec2::Dot(a, b) / (la * lb), -1.0f, 1.0f);
    float angle = std::acos(c) * Engine::kRad2Deg;
    return a.x * b.y - a.y * b.x < 0 ? -angle : angle;
}

// For example 134 gives 1.49, so 90; 135 gives exactly 1.5, which goes to the even 2, so 180.
int RightAngle(float angle) { return static_cast<int>(std::nearbyint(angle / 90.0f)) * 90; }

float Round2(float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

float TurnProgress(float anglemax, float currenttime, float totalmaxtime, bool reversed) {
    // With anglemax -180 and a total of 0.4, time 0.1 gives -45, and time 0.5 gives -225, which is
    // held at -180. A positive anglemax needs `reversed`, and a zero total yields the full turn at
    // once.
    float v = totalmaxtime != 0 ? anglemax * currenttime / totalmaxtime : anglemax;
    if (!reversed) return v < anglemax ? anglemax : v;
    return v > anglemax ? anglemax : v;
}

bool IsRightAngle(float z) {
    // Angles read back from a rotation carry rounding noise of a few millionths.
    float r = std::fabs(std::remainder(z, 90.0f));
    return r < 1e-3f;
}

float GroundAngle(float z, Vec2 up, Vec2 right, Vec2 bodyUp, float g) {
    const Vec2 ax{1, 0};
    // t is the x axis laid along the surface, so s is the slope. Each candidate turns one body
    // axis onto it, and the smallest turn wins: an upright body on a 30 degree slope has 30, -60,
    // 210 and 120, and takes 30.
    Vec2 t = ax - up * Vec2::Dot(up, ax);
    float s = SignedAngle(ax, t);
    float c1 = s + g * SignedAngle(right, ax);
    float c2 = s + g * SignedAngle(bodyUp, ax);
    float c3 = s + g * SignedAngle(right, -ax);
    float c4 = s + g * SignedAngle(bodyUp, -ax);
    float best12 = std::fabs(c1) < std::fabs(c2) ? c1 : c2;
    float best34 = std::fabs(c3) < std::fabs(c4) ? c3 : c4;
    float best = std::fabs(best12) < std::fabs(best34) ? best12 : best34;
    float angle = std::fmod(z + best, 360.0f);
    if (up.x == 0 || up.y == 0) angle = static_cast<float>(RightAngle(angle));
    return angle;
}

float MoveTowardsAngle(float z, float target, float maxStep) {
    float delta = Engine::Mathf::DeltaAngle(z, target);
    if (std::fabs(delta) <= maxStep) return target;
    return z + (delta > 0 ? maxStep : -maxStep);
}

Vec2 Arc::PointAt(float progress) const {
    float a = a0 + progress * travel;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

Arc MakeArc(Vec2 start, Vec2 end, float radius) {
    Arc arc;
    Vec2 d = end - start;
    float l = d.Length();
    // A chord of 10 cannot fit a radius of 3, so the radius becomes 5 and the centre falls on the
    // chord's middle.
    if (l > 2 * std::fabs(radius)) radius = l / 2;
    arc.radius = std::fabs(radius);
    if (l <= 0) {
        // Nowhere to go: a degenerate path that stays at the start.
        arc.centre = start;
        arc.radius = 0;
        return arc;
    }
    float h = std::sqrt(std::max(0.0f, radius * radius - l * l / 4));
    // The sign of the radius chooses the side of the chord on which the centre lies.
    if (radius < 0) h = -h;
    arc.centre = start + d / 2 + Vec2{d.y, -d.x} / l * h;
    arc.a0 = std::atan2(start.y - arc.centre.y, start.x - arc.centre.x);
    float a1 = std::atan2(end.y - arc.centre.y, end.x - arc.centre.x);
    const float pi = Engine::kPi;
    // Adding 5 pi keeps the fmod argument positive; the result lies from -pi up to pi. A
    // difference of 1.5 pi becomes -0.5 pi.
    arc.travel = std::fmod(a1 - arc.a0 + 5 * pi, 2 * pi) - pi;
    return arc;
}

}  // namespace Bontu::MainGame::CharacterMath
