#include <gtest/gtest.h>

#include <string>

#include "ArtSource.h"
#include "Icon.h"

namespace {

// A body mask with an outline and an inner square, like the game's character designs.
const char* kSource = R"(atlas chars
region hero_color1 100 100
  rect 10 10 80 80 fill=white
  rect 10 10 80 80 stroke=10 fill=black
end
region hero_color2 100 100
  rect 40 40 20 20 fill=white
end
)";

ArtGen::AtlasSource Source() {
    ArtGen::AtlasSource source;
    std::string error;
    EXPECT_TRUE(ArtGen::ParseAtlasSource(kSource, "chars.art", source, error)) << error;
    return source;
}

// Share of the icon's pixels that are opaque and dark (the outline).
double DarkShare(const ArtGen::Image& img) {
    int dark = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            dark += p[3] > 200 && p[0] + p[1] + p[2] < 120;
        }
    return double(dark) / (img.width * img.height);
}

TEST(IconTest, KeepsTheDesignsProportionsAtEverySize) {
    auto source = Source();
    ArtGen::Image small, large;
    std::string error;
    ASSERT_TRUE(ArtGen::DrawIcon(source, "hero", 20, small, error)) << error;
    ASSERT_TRUE(ArtGen::DrawIcon(source, "hero", 400, large, error)) << error;
    ASSERT_EQ(small.width, 20);
    ASSERT_EQ(large.height, 400);
    // The outline is a tenth of the body's side at both sizes, not ten pixels at both.
    EXPECT_NEAR(DarkShare(small), DarkShare(large), 0.06);
    EXPECT_NEAR(DarkShare(large), (80.0 * 80 - 60 * 60) / (100.0 * 100), 0.02);
    // Transparent around the body; the inner square in the design's second colour.
    EXPECT_EQ(large.At(2, 2)[3], 0);
    const uint8_t* centre = large.At(200, 200);
    EXPECT_EQ(centre[3], 255);
    EXPECT_GT(centre[2], 200);  // the sample inner colour is cyan
    EXPECT_GT(centre[1], 200);
}

TEST(IconTest, RefusesAnUnknownDesignOrSize) {
    auto source = Source();
    ArtGen::Image img;
    std::string error;
    EXPECT_FALSE(ArtGen::DrawIcon(source, "villain", 48, img, error));
    EXPECT_NE(error.find("villain_color1"), std::string::npos) << error;
    EXPECT_FALSE(ArtGen::DrawIcon(source, "hero", 0, img, error));
    EXPECT_FALSE(ArtGen::DrawIcon(source, "hero", 5000, img, error));
}

}  // namespace
