#include <gtest/gtest.h>

#include "../render/RenderFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

// Images drawn through a real headless frame: the 160 x 90 target shows the 1920 x 1080
// canvas at 1/12, so the edges of interface rectangles fall between pixels.
class ImageDrawTest : public RenderFixture {
protected:
    Image* Sliced(Vec2 pos, Vec2 size) {
        Write("Atlases/frame.json",
              R"({"image":"test.png","regions":{"frame":{"x":0,"y":0,"w":8,"h":8,"ppu":8,)"
              R"("border":[3,3,3,3]}}})");
        auto* canvasObj = World::Get().CreateObject("Canvas");
        canvasObj->AddComponent<Canvas>();
        auto* o = World::Get().CreateObject("Panel", canvasObj);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        auto* image = o->AddComponent<Image>();
        image->SetSprite("Atlases/frame/frame");
        image->imageType = ImageType::Sliced;
        return image;
    }
};

TEST_F(ImageDrawTest, SlicedImageHasNoSeamsWhenScaled) {
    // Panels whose slice borders land on fractional pixels, like the end panel at 1280 x 720.
    struct Case {
        Vec2 pos, size;
    };
    const Case cases[] = {{{7, 5}, {1003, 709}}, {{-311, 140}, {517, 333}}, {{0, 0}, {1800, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size.x << " x " << c.size.y);
        World::Get().Reset();
        MakeCamera();
        Sliced(c.pos, c.size);
        Shot shot = Frame();
        ASSERT_EQ(shot.w, kW);
        // The panel's pixels, one pixel in from its outer edge (canvas unit = 1/12 pixel).
        const float k = kH / 1080.0f;
        float left = kW / 2.0f + (c.pos.x - c.size.x / 2) * k;
        float right = kW / 2.0f + (c.pos.x + c.size.x / 2) * k;
        float top = kH / 2.0f - (c.pos.y + c.size.y / 2) * k;
        float bottom = kH / 2.0f - (c.pos.y - c.size.y / 2) * k;
        int dark = 0;
        for (int y = int(std::ceil(top)) + 1; y < int(bottom) - 1; ++y)
            for (int x = int(std::ceil(left)) + 1; x < int(right) - 1; ++x)
                if (!Near(shot.At(x, y), {1, 1, 1, 1})) ++dark;
        EXPECT_EQ(dark, 0);
    }
}
