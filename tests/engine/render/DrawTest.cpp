#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Draw.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;

namespace {

class DrawTest : public RenderFixture {
protected:
    SpriteRenderer* Sprite(const char* name, Vec3 pos, Color c,
                           const std::string& layer = "Default", int order = 0) {
        auto* o = World::Get().CreateObject(name);
        o->transform().SetPosition(pos);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite("Atlases/test/white");
        r->color = c;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
    // The screen pixel at the centre of world point p (camera of size 5 at the origin).
    static std::pair<int, int> Px(float x, float y) {
        return {static_cast<int>(80 + x * 9), static_cast<int>(45 - y * 9)};
    }
};

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

TEST_F(DrawTest, HeadlessFrameShowsSpritesBackgroundAndLetterbox) {
    Camera* cam = MakeCamera({0, 0, 0.5f, 1});
    Sprite("Red", {-3, 0, 0}, kRed);
    Sprite("Green", {3, 2, 0}, kGreen);
    auto shot = Frame();
    ASSERT_EQ(shot.w, kW);
    ASSERT_EQ(shot.h, kH);
    auto [rx, ry] = Px(-3, 0);
    auto [gx, gy] = Px(3, 2);
    EXPECT_TRUE(Near(shot.At(rx, ry), kRed));
    EXPECT_TRUE(Near(shot.At(gx, gy), kGreen));
    EXPECT_TRUE(Near(shot.At(5, 5), {0, 0, 0.5f, 1}));
    // A 1:1 viewport in the middle: bars left and right stay black.
    cam->rect = {0.25f, 0, 0.5f, 1};
    auto boxed = Frame();
    EXPECT_TRUE(Near(boxed.At(5, 45), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(boxed.At(80, 5), {0, 0, 0.5f, 1}));
}

// A drawn atlas image is kept only as the renderer's copy; a new renderer (the
// platform started again) decodes it again and draws the same pixels.
TEST_F(DrawTest, AtlasImagesDrawTheSameOnANewRenderer) {
    MakeCamera();
    Sprite("Half", {0, 0, 0}, {1, 1, 1, 1})->SetSprite("Atlases/test/half");
    auto first = Frame();
    auto [cx, cy] = Px(0, 0);
    EXPECT_TRUE(Near(first.At(cx - 2, cy), {1, 1, 1, 1}));  // the lit left half
    EXPECT_TRUE(Near(first.At(cx + 2, cy), {0, 0, 0, 1}));  // the clear right half
    EXPECT_EQ(Frame().px, first.px);                        // the same copy again
    Engine::Platform::Shutdown();
    Engine::Platform::Options o;
    o.headless = true;
    o.width = kW;
    o.height = kH;
    ASSERT_TRUE(Engine::Platform::Init(o));
    EXPECT_EQ(Frame().px, first.px);
}

TEST_F(DrawTest, SortingLayerBeatsOrderAndOrderBeatsSubmission) {
    MakeCamera();
    Sprite("Front", {0, 0, 0}, kRed, "Default", 5);
    Sprite("Back", {0, 0, 0}, kBlue, "Default", 1);
    Sprite("Low layer high order", {2, 0, 0}, kGreen, "Background", 100);
    Sprite("High layer", {2, 0, 0}, kRed, "Foreground", -100);
    auto shot = Frame();
    auto [ax, ay] = Px(0, 0);
    auto [bx, by] = Px(2, 0);
    EXPECT_TRUE(Near(shot.At(ax, ay), kRed));
    EXPECT_TRUE(Near(shot.At(bx, by), kRed));
    EXPECT_LT(SortingLayers::ValueOf("Background"), SortingLayers::ValueOf("Default"));
    EXPECT_EQ(SortingLayers::ValueOf("no such layer"), 0);
}

TEST_F(DrawTest, ChangingASharedMaterialRecoloursEveryUser) {
    MakeCamera();
    Write("Materials/TestObj.json", R"({"color":[1,1,1,1]})");
    auto* a = Sprite("A", {-2, 0, 0}, Color::White());
    auto* b = Sprite("B", {2, 0, 0}, {1, 1, 1, 1});
    Sprite("C", {0, 3, 0}, Color::White());
    a->SetSharedMaterial("Materials/TestObj");
    b->SetSharedMaterial("Materials/TestObj");
    Material::Get("Materials/TestObj")->SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(a->DrawnColor(), kGreen);
    EXPECT_EQ(b->DrawnColor(), kGreen);
    auto shot = Frame();
    auto [ax, ay] = Px(-2, 0);
    auto [bx, by] = Px(2, 0);
    auto [cx, cy] = Px(0, 3);
    EXPECT_TRUE(Near(shot.At(ax, ay), kGreen));
    EXPECT_TRUE(Near(shot.At(bx, by), kGreen));
    EXPECT_TRUE(Near(shot.At(cx, cy), Color::White()));
    // The renderer's own colour multiplies in.
    a->color = {1, 0, 1, 1};
    EXPECT_EQ(a->DrawnColor(), (Color{0, 0, 0, 1}));
}

TEST_F(DrawTest, BlocksOfOneAtlasDrawInOneBatch) {
    MakeCamera();
    for (int i = 0; i < 40; ++i) Sprite("Block", {-8.0f + i * 0.4f, -2, 0}, Color::White());
    World::Get().Frame(1.0 / 60);
    Draw::Stats st = Draw::Prepare();
    EXPECT_EQ(st.submissions, 41);
    // Background quad (plain colour) and the blocks (one texture).
    EXPECT_EQ(st.batches, 2);
}

TEST_F(DrawTest, OffscreenSpritesAreCulledAndMissingSpritesDrawNothing) {
    MakeCamera();
    Sprite("Far", {100, 0, 0}, kRed);
    auto* missing = Sprite("Missing", {0, 0, 0}, kRed);
    missing->SetSprite("Atlases/test/no_such_region");
    Sprite("No atlas", {1, 0, 0}, kRed)->SetSprite("Atlases/none/block");
    World::Get().Frame(1.0 / 60);
    Draw::Stats st = Draw::Prepare();
    EXPECT_EQ(st.submissions, 1);  // the background only
    EXPECT_EQ(missing->spriteFrame(), nullptr);
}

TEST_F(DrawTest, FlipMirrorsTheSpriteAboutItsPivot) {
    MakeCamera();
    auto* r = Sprite("Half", {0, 0, 0}, kRed);
    r->SetSprite("Atlases/test/half");
    // Only the left half of "half" is lit: at x = +0.3 nothing, at x = -0.3 red.
    auto shot = Frame();
    auto [lx, ly] = Px(-0.3f, 0);
    auto [rx, ry] = Px(0.3f, 0);
    EXPECT_TRUE(Near(shot.At(lx, ly), kRed));
    EXPECT_TRUE(Near(shot.At(rx, ry), {0, 0, 0, 1}));
    r->flipX = true;
    auto flipped = Frame();
    EXPECT_TRUE(Near(flipped.At(lx, ly), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(flipped.At(rx, ry), kRed));
}

TEST_F(DrawTest, ATextureOffsetScrollsThePictureRoundInsideItsBox) {
    MakeCamera();
    auto* r = Sprite("Half", {0, 0, 0}, kRed);
    r->SetSprite("Atlases/test/half");
    auto [lx, ly] = Px(-0.3f, 0);
    auto [rx, ry] = Px(0.3f, 0);
    // Half a width along: the lit left half comes in on the right.
    r->textureOffset = {0.5f, 0};
    auto shifted = Frame();
    EXPECT_TRUE(Near(shifted.At(lx, ly), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(shifted.At(rx, ry), kRed));
    EXPECT_EQ(Draw::LastFrameStats().submissions, 3);  // background and two pieces
    // Whole widths look unshifted and draw as one piece.
    r->textureOffset = {2, 0};
    auto whole = Frame();
    EXPECT_TRUE(Near(whole.At(lx, ly), kRed));
    EXPECT_TRUE(Near(whole.At(rx, ry), {0, 0, 0, 1}));
    EXPECT_EQ(Draw::LastFrameStats().submissions, 2);
}

TEST_F(DrawTest, InterpolatedPoseMovesTheDrawnSpriteAndItsChildren) {
    MakeCamera();
    auto* body = Sprite("Body", {0, 0, 0}, kRed);
    auto* child = World::Get().CreateObject("Child", body->gameObject());
    child->transform().SetLocalPosition({0, 2, 0});
    auto* cr = child->AddComponent<SpriteRenderer>();
    cr->SetSprite("Atlases/test/white");
    cr->color = kBlue;
    auto previous = RenderTransforms::CurrentPoseSource();
    RenderTransforms::SetPoseSource([&](const GameObject& o, Vec3& p, Quat& q) {
        if (&o != body->gameObject()) return false;
        p = {-4, 0, 0};
        q = Quat::Identity();
        return true;
    });
    auto shot = Frame();
    RenderTransforms::SetPoseSource(previous);
    auto [bx, by] = Px(-4, 0);
    auto [cx, cy] = Px(-4, 2);
    auto [ox, oy] = Px(0, 0);
    EXPECT_TRUE(Near(shot.At(bx, by), kRed));
    EXPECT_TRUE(Near(shot.At(cx, cy), kBlue));
    EXPECT_TRUE(Near(shot.At(ox, oy), {0, 0, 0, 1}));
    // The transform itself is untouched.
    EXPECT_EQ(body->transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(DrawTest, MissingFontFallsBackToTheBuiltInOne) {
    auto font = Font::Load("Fonts/NoSuchFont");
    ASSERT_NE(font, nullptr);
    Vec2 size = font->Measure("AB\nC", 16);
    EXPECT_GT(size.x, 0);
    EXPECT_FLOAT_EQ(size.y, 32);
    MakeCamera();
    World::Get().Frame(1.0 / 60);
    font->DrawText("HI", {10, 10}, 16, kRed, {1000, 0, 0});
    auto st = Draw::Prepare();
    EXPECT_EQ(st.submissions, 3);  // background + two glyphs
}

TEST_F(DrawTest, ShippedFontMeasuresLinesAndDrawsItsGlyphs) {
    Resources::SetDataRoot(BR_PACKAGED_DATA);
    auto font = Font::Load("Fonts/LeagueSpartan-Bold");
    auto fallback = Font::Load("");
    ASSERT_NE(font, fallback);
    Vec2 one = font->Measure("AB", 32), two = font->Measure("AB\nA", 32);
    EXPECT_GT(one.x, 0);
    EXPECT_FLOAT_EQ(two.x, one.x);  // the wider line sets the width
    EXPECT_FLOAT_EQ(two.y, 2 * one.y);
    EXPECT_LT(font->Measure("A", 32).x, one.x);
    MakeCamera();
    World::Get().Frame(1.0 / 60);
    font->DrawText("H I\nJ", {10, 10}, 16, kRed, {1000, 0, 0});
    EXPECT_EQ(Draw::Prepare().submissions, 4);  // background + three glyphs, no space
}

}  // namespace

TEST_F(DrawTest, HugeAndOffscreenSpritesStillCoverTheWholeFrame) {
    MakeCamera({0, 0, 1, 1});
    // Far larger than the frame and off centre: drawn split and clipped to the screen.
    auto* big = Sprite("Big", {7, -4, 0}, kRed);
    big->transform().SetLocalScale({60, 60, 1});
    auto* half = Sprite("Half", {0, 0, 0}, kGreen, "Default", 1);
    half->SetSprite("Atlases/test/half");
    half->transform().SetLocalScale({30, 30, 1});
    auto shot = Frame();
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}, {80, 45}})
        EXPECT_TRUE(Near(shot.At(x, y), kRed) || Near(shot.At(x, y), kGreen)) << x << "," << y;
    // The "half" region is lit only on its left: texture coordinates survive the split.
    EXPECT_TRUE(Near(shot.At(20, 45), kGreen));
    EXPECT_TRUE(Near(shot.At(140, 45), kRed));
}
