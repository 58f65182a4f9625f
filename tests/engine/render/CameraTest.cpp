/*
 * Checks a camera's mapping between world and screen, its aspect ratio and the choice of the main
 * camera. The fixture fixes the screen at 200 x 100 pixels, and the expected numbers follow from
 * that size.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

using namespace Engine;

namespace {

struct Case {
    const char* what;
    float size;
    // Fractions of the screen with y measured up from the bottom, unlike the screen points below.
    ViewportRect rect;
    float yaw;
    Vec3 camPos;
    Vec3 world;
    Vec2 screen;  // pixels on a 200 x 100 screen, y down
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Draw::detail::SetScreenSize({200, 100});
    }
    void TearDown() override { World::Get().Reset(); }
};

// Size is half the visible height: size 5 shows 10 units over 100 pixels, so {2, 1} lands 20 right
// of and 10 above the centre, at {120, 40}. The half turn views the plane from behind, so x goes
// left, to 80.
TEST_F(CameraTest, WorldToScreenFollowsSizeAspectViewportAndMirror) {
    const Case cases[] = {
        {"centre", 5, {0, 0, 1, 1}, 0, {0, 0, -10}, {0, 0, 0}, {100, 50}},
        {"size 5: 10 pixels a unit", 5, {0, 0, 1, 1}, 0, {0, 0, -10}, {2, 1, 0}, {120, 40}},
        {"size 2.5 doubles it", 2.5f, {0, 0, 1, 1}, 0, {0, 0, -10}, {2, 1, 0}, {140, 30}},
        {"camera position", 5, {0, 0, 1, 1}, 0, {3, -1, -10}, {3, -1, 0}, {100, 50}},
        {"right half viewport", 5, {0.5f, 0, 0.5f, 1}, 0, {0, 0, -10}, {1, 0, 0}, {160, 50}},
        {"bottom half viewport", 5, {0, 0, 1, 0.5f}, 0, {0, 0, -10}, {0, 5, 0}, {100, 50}},
        {"half turn mirrors x", 5, {0, 0, 1, 1}, 180, {0, 0, 10}, {2, 1, 0}, {80, 40}},
    };
    for (const Case& c : cases) {
        World::Get().Reset();
        auto* o = World::Get().CreateObject("Cam");
        auto* cam = o->AddComponent<Camera>();
        cam->orthographicSize = c.size;
        cam->rect = c.rect;
        o->transform().SetPosition(c.camPos);
        o->transform().SetEulerAngles({0, c.yaw, 0});
        Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.what;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.what;
        // The way back must undo the mapping for each case, mirror included.
        Vec3 back = cam->ScreenToWorldPoint({s.x, s.y, 0});
        EXPECT_NEAR(back.x, c.world.x, 1e-3f) << c.what;
        EXPECT_NEAR(back.y, c.world.y, 1e-3f) << c.what;
    }
}

TEST_F(CameraTest, AspectComesFromTheViewportUnlessSet) {
    auto* cam = World::Get().CreateObject("Cam")->AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // Two thirds of the height is 66.7 pixels, and 200 / 66.7 gives 3.
    cam->rect = {0, 1.0f / 6, 1, 2.0f / 3};
    EXPECT_FLOAT_EQ(cam->aspect(), 3.0f);
    Rect px = cam->pixelRect();
    EXPECT_NEAR(px.y, 100.0f / 6, 1e-3f);
    EXPECT_NEAR(px.height, 200.0f / 3, 1e-3f);
    // At aspect 1 half the width equals the size, 5.5 here, so x = 2.75 sits at 0.5 + 2.75 / 11 =
    // 0.75.
    cam->SetAspect(1);
    // Narrower aspect: the same world width fills the whole viewport width.
    EXPECT_NEAR(cam->WorldToViewportPoint({5.5f * 0.5f, 0, 0}).x, 0.75f, 1e-3f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    auto* a = World::Get().CreateObject("A")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), a);
    auto* bo = World::Get().CreateObject("B");
    bo->tag = "MainCamera";
    auto* b = bo->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), b);
    // An inactive object's camera no longer counts, tag or not.
    bo->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
}

}  // namespace
