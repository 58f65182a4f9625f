// The corridor rule of the mode portals: heights by mode, rounding to 2 decimals with
// halves to even, the placement that keeps a corridor's floor at a given height, and the
// authoring aid that applies it to a portal.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/maingame/portal/ChangeCharaterPortal.h"
#include "game/maingame/portal/DrawLinePortal.h"
#include "game/maingame/portal/PortalCorridor.h"

namespace {

using namespace Bontu::GameUI;

TEST(PortalCorridor, EachModeHasItsHeightAndLock) {
    struct Case {
        // Modes 7 and -1 lie outside the known range 0 to 6 and must give a zero height without a
        // lock.
        int mode;
        float h;
        bool lock;
    } cases[] = {{0, 9, false}, {1, 10, true}, {2, 8, true},  {3, 10, true}, {4, 10, true},
                 {5, 9, false}, {6, 9, true},  {7, 0, false}, {-1, 0, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(CorridorSizeFor(c.mode).h, c.h);
        EXPECT_EQ(CorridorSizeFor(c.mode).lock_y, c.lock);
    }
}

TEST(PortalCorridor, AShipCorridorAroundZero) {
    auto size = CorridorSizeFor(1);
    // The limits lie half the height plus 1.25 from the centre: for height 10 that is 5 + 1.25 =
    // 6.25 each way.
    Corridor c = CorridorAt(0, size.h, size.lock_y);
    EXPECT_EQ(c.limitYMax, 6.25f);
    EXPECT_EQ(c.limitYMin, -6.25f);
    EXPECT_EQ(c.fixedPosition, 0.0f);
    EXPECT_TRUE(c.lock_y);
}

TEST(PortalCorridor, RoundsToTwoDecimalsWithHalvesToEven) {
    struct Case {
        // Eighths such as 0.125 and 5.375 are exact in binary, so they are true ties and show the
        // choice of the even digit. The -0.0f case checks only the value, since -0 and 0 compare
        // equal.
        float sum, rounded;
    } cases[] = {{0.125f, 0.12f},   {0.375f, 0.38f},  {-0.125f, -0.12f},  {5.375f, 5.38f},
                 {-5.125f, -5.12f}, {2.5f, 2.5f},     {1.005f, 1.0f},  // 1.005f lies below 1.005
                 {6.2549f, 6.25f},  {-0.004f, -0.0f}, {123.456f, 123.46f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(Round2(c.sum), c.rounded);
    }
}

TEST(PortalCorridor, TheCameraHeightIsRoundedFromTheRoundedLimits) {
    // Ball at 0.125: ceiling 5.375 -> 5.38 and floor -5.125 -> -5.12 (both halves, to even),
    // camera (5.38 + -5.12) / 2 = 0.13.
    Corridor c = CorridorAt(0.125f, 8, true);
    EXPECT_EQ(c.limitYMax, 5.38f);
    EXPECT_EQ(c.limitYMin, -5.12f);
    // Rounding the plain centre 0.125 would give 0.12, so this value tells the two orders of
    // rounding apart.
    EXPECT_EQ(c.fixedPosition, 0.13f);
}

TEST(PortalCorridor, ACorridorPlacedOnAFloorStartsThere) {
    for (int mode = 0; mode < 7; ++mode)
        for (float floor : {0.0f, -1.0f, 3.5f}) {
            SCOPED_TRACE(std::to_string(mode) + " on " + std::to_string(floor));
            float h = CorridorSizeFor(mode).h;
            // For height 8 on floor -1 the centre has to be -1 + 4 + 1.25 = 4.25, which puts the
            // ceiling at 9.5.
            Corridor c = CorridorAt(CentreForFloor(floor, h), h, true);
            EXPECT_EQ(c.limitYMin, floor);
            EXPECT_EQ(c.limitYMax, floor + h + 2.5f);
        }
}

TEST(DrawLinePortal, GivesItsPortalTheCorridorAroundItsReference) {
    auto& world = Engine::World::Get();
    // The world is shared by the whole process, so it is emptied before and after the test.
    world.Reset();
    auto* portal = world.CreateObject("Portal")->AddComponent<ChangeCharaterPortal>();
    portal->portal = Bontu::Config::CHARACTER::SHIP;
    auto* lines = world.CreateObject("Lines", portal->gameObject())->AddComponent<DrawLinePortal>();
    lines->transform().SetPosition({12, 3, 0});
    lines->ResetOffset();
    lines->UpadteLine();
    // The corridor lies around 0 although the lines object stands at y 3: after ResetOffset that
    // height does not count.
    EXPECT_EQ(portal->groundFix.limitYMax, 6.25f);
    EXPECT_EQ(portal->groundFix.limitYMin, -6.25f);
    EXPECT_EQ(portal->groundFix.fixedPosition, 0.0f);
    EXPECT_TRUE(portal->groundFix.lock_y);
    ASSERT_TRUE(lines->top && lines->bot);
    // The drawn lines mark the bare height, 10 / 2 = 5 from the centre, and so lie 1.25 inside the
    // limits.
    EXPECT_FLOAT_EQ(lines->top->transform().position().y, 5);
    EXPECT_FLOAT_EQ(lines->bot->transform().position().y, -5);
    EXPECT_FLOAT_EQ(lines->top->transform().position().x, 12);
    // Two steps up: the whole corridor moves with the reference.
    lines->UpdateOffset(1);
    lines->UpdateOffset(1);
    lines->UpadteLine();
    // Each step raises the reference by 1, so the floor is 2 - 6.25 = -4.25.
    EXPECT_EQ(portal->groundFix.limitYMin, -4.25f);
    EXPECT_EQ(portal->groundFix.fixedPosition, 2.0f);
    world.Reset();
}

}  // namespace
