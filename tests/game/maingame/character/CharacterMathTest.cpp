// The cube's turning rules and the fly-off path, on their own.
#include <gtest/gtest.h>

#include <cmath>

#include "game/maingame/character/CharacterMath.h"

namespace CM = Bontu::MainGame::CharacterMath;
using Engine::Vec2;

TEST(CharacterMath, RightAngleRoundsHalvesToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0, 0},   {44, 0},    {46, 90},   {45, 0},    {135, 180}, {225, 180},
                 {-45, 0}, {-46, -90}, {170, 180}, {359, 360}, {271, 270}, {315, 360}};
    for (auto c : cases) EXPECT_EQ(CM::RightAngle(c.in), c.out) << c.in;
}

TEST(CharacterMath, TurnProgressMovesLinearlyAndHolds) {
    // Normal gravity: toward -180, held once reached.
    EXPECT_FLOAT_EQ(CM::TurnProgress(-180, 0, 0.44f, false), 0);
    EXPECT_FLOAT_EQ(CM::TurnProgress(-180, 0.22f, 0.44f, false), -90);
    EXPECT_FLOAT_EQ(CM::TurnProgress(-180, 0.44f, 0.44f, false), -180);
    EXPECT_FLOAT_EQ(CM::TurnProgress(-180, 3.0f, 0.44f, false), -180);
    // Reversed gravity: toward +180.
    EXPECT_FLOAT_EQ(CM::TurnProgress(180, 0.11f, 0.44f, true), 45);
    EXPECT_FLOAT_EQ(CM::TurnProgress(180, 3.0f, 0.44f, true), 180);
    // A fall turn of zero length ends at once.
    EXPECT_FLOAT_EQ(CM::TurnProgress(-90, 0, 0, false), -90);
}

TEST(CharacterMath, SignedAngleIsNegativeClockwise) {
    EXPECT_NEAR(CM::SignedAngle({1, 0}, {0, 1}), 90, 1e-4);
    EXPECT_NEAR(CM::SignedAngle({1, 0}, {0, -1}), -90, 1e-4);
    EXPECT_NEAR(CM::SignedAngle({1, 0}, {-1, 0}), 180, 1e-4);
    EXPECT_EQ(CM::SignedAngle({0, 0}, {1, 0}), 0);
}

TEST(CharacterMath, IsRightAngleToleratesRotationNoise) {
    EXPECT_TRUE(CM::IsRightAngle(180.00002f));
    EXPECT_TRUE(CM::IsRightAngle(269.99998f));
    EXPECT_TRUE(CM::IsRightAngle(0));
    EXPECT_FALSE(CM::IsRightAngle(170));
    EXPECT_FALSE(CM::IsRightAngle(45));
}

namespace {
// A body at z degrees: its right and up axes.
Vec2 RightOf(float z) {
    float r = z * Engine::kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}
Vec2 UpOf(float z) {
    float r = z * Engine::kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}
}  // namespace

TEST(CharacterMath, GroundAngleSettlesOnNearestFace) {
    struct Case {
        float z;
        Vec2 up;
        float g;
        float expected;
    };
    const float s = std::sqrt(0.5f);
    Case cases[] = {
        {170, {0, 1}, 1, 180},   // flat ground: the nearest right angle
        {100, {0, 1}, 1, 90},    //
        {10, {0, 1}, 1, 0},      //
        {300, {0, 1}, -1, 270},  // reversed gravity, flat ceiling
        {0, {-s, s}, 1, 45},     // a 45-degree rising slope: the face angle, not a right angle
        {80, {-s, s}, 1, 45},    // the same slope from a nearly upright cube
        {350, {s, s}, 1, -45},   // a falling slope
    };
    // A square lies flat on any face: the settled angle matches the expected face angle
    // modulo 90, and is reached by less than a quarter turn from where the body was.
    for (auto c : cases) {
        float a = CM::GroundAngle(c.z, c.up, RightOf(c.z), UpOf(c.z), c.g);
        EXPECT_NEAR(std::remainder(a - c.expected, 90.0f), 0, 0.01f) << "z " << c.z << " got " << a;
        EXPECT_LE(std::fabs(Engine::Mathf::DeltaAngle(c.z, a)), 90.01f) << "z " << c.z;
        bool slope = c.up.x != 0 && c.up.y != 0;
        EXPECT_EQ(CM::IsRightAngle(a), !slope) << "z " << c.z;
    }
}

TEST(CharacterMath, MoveTowardsAngleTakesTheShorterWay) {
    EXPECT_FLOAT_EQ(CM::MoveTowardsAngle(170, 180, 10), 180);
    EXPECT_FLOAT_EQ(CM::MoveTowardsAngle(170, 180, 4), 174);
    EXPECT_FLOAT_EQ(CM::MoveTowardsAngle(10, 350, 5), 5);
    EXPECT_FLOAT_EQ(CM::MoveTowardsAngle(350, 0, 20), 0);
}

TEST(CharacterMath, ArcBulgesUpwardAndEndsAtTarget) {
    Vec2 start{0, 0}, end{10, 0};
    auto arc = CM::MakeArc(start, end, 12);
    // Centre below the chord for a move to the right with a positive radius.
    EXPECT_NEAR(arc.centre.x, 5, 1e-4);
    EXPECT_LT(arc.centre.y, 0);
    EXPECT_NEAR(arc.radius, 12, 1e-4);
    Vec2 p0 = arc.PointAt(0), p1 = arc.PointAt(1), mid = arc.PointAt(0.5f);
    EXPECT_NEAR(p0.x, 0, 1e-3);
    EXPECT_NEAR(p0.y, 0, 1e-3);
    EXPECT_NEAR(p1.x, 10, 1e-3);
    EXPECT_NEAR(p1.y, 0, 1e-3);
    EXPECT_NEAR(mid.x, 5, 1e-3);
    EXPECT_GT(mid.y, 0);
    EXPECT_NEAR(Vec2::Distance(mid, arc.centre), 12, 1e-3);
}

TEST(CharacterMath, ArcLongerThanItsDiameterIsAHalfCircleOnTheMidpoint) {
    Vec2 start{0, 0}, end{30, 4};
    auto arc = CM::MakeArc(start, end, 12);
    float half = Vec2::Distance(start, end) / 2;
    EXPECT_NEAR(arc.radius, half, 1e-3);
    EXPECT_NEAR(arc.centre.x, 15, 1e-3);
    EXPECT_NEAR(arc.centre.y, 2, 1e-3);
    EXPECT_NEAR(std::fabs(arc.travel), Engine::kPi, 1e-3);
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        EXPECT_NEAR(Vec2::Distance(arc.PointAt(t), arc.centre), half, 1e-3) << t;
    EXPECT_NEAR(arc.PointAt(1).x, 30, 1e-3);
    EXPECT_NEAR(arc.PointAt(1).y, 4, 1e-3);
}

TEST(CharacterMath, ArcNegativeRadiusBulgesDownward) {
    auto arc = CM::MakeArc({0, 0}, {10, 0}, -12);
    EXPECT_GT(arc.centre.y, 0);
    EXPECT_LT(arc.PointAt(0.5f).y, 0);
}

TEST(CharacterMath, Round2HalvesToEven) {
    EXPECT_FLOAT_EQ(CM::Round2(0.4358f), 0.44f);
    EXPECT_FLOAT_EQ(CM::Round2(0.125f), 0.12f);
    EXPECT_FLOAT_EQ(CM::Round2(0.135f), 0.14f);
}
