#pragma once
// Angle and path arithmetic of the character and its bodies, free of scene state so
// that the turning and fly-off rules can be checked on their own.
#include "engine/core/Math.h"

namespace Bontu::MainGame::CharacterMath {

// Unsigned angle between a and b in degrees, negative when b lies clockwise of a;
// 0 when either has zero length.
float SignedAngle(Engine::Vec2 a, Engine::Vec2 b);

// angle / 90 rounded to the nearest whole number (halves to even), times 90.
int RightAngle(float angle);

// A value rounded to two decimals, halves to even.
float Round2(float v);

// Linear turn toward anglemax that holds once reached; `reversed` flips the test.
float TurnProgress(float anglemax, float currenttime, float totalmaxtime, bool reversed);

// True when z is a whole multiple of 90 degrees.
bool IsRightAngle(float z);

// The body angle that lies flat on ground with normal `up`, for a body at angle z
// whose right and up axes are `right` and `bodyUp`; g is +1 under normal gravity.
float GroundAngle(float z, Engine::Vec2 up, Engine::Vec2 right, Engine::Vec2 bodyUp, float g);

// One step of settling: z moved toward target the shorter way by at most maxStep.
float MoveTowardsAngle(float z, float target, float maxStep);

// The circular path of the end-of-level fly-off from start to end.
struct Arc {
    Engine::Vec2 centre;
    float radius = 0;  // |radius| after the chord check
    float a0 = 0;      // start angle, radians
    float travel = 0;  // signed sweep, radians, the shorter way
    Engine::Vec2 PointAt(float progress) const;
};
Arc MakeArc(Engine::Vec2 start, Engine::Vec2 end, float radius);

}  // namespace Bontu::MainGame::CharacterMath
