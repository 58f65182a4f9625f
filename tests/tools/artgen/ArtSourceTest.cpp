/*
 * Checks the parser and the renderer of the .art text format on small sources written as strings.
 * A good source becomes an AtlasSource, whose regions hold their options and a list of drawing
 * commands; a broken one must fail with an error that starts with the file and line. The last test
 * carries parsed regions on into RenderRegion and probes the alpha of single pixels. Parsing is
 * asserted first there, because the regions are indexed right afterwards.
 */
#include <gtest/gtest.h>

#include "ArtSource.h"

namespace {

using ArtGen::AtlasSource;
using ArtGen::ParseAtlasSource;

TEST(ArtSourceTest, ParsesRegionsGroupsAndOptions) {
    const char* text =
        "atlas demo\n"
        "ppu 50\n"
        "color hot #ff0000\n"
        "def dot\n"
        "  circle 5 5 4 fill=hot\n"
        "end\n"
        "region a 20 10 pivot=0.5,0 border=1,2,3,4 // comment\n"
        "  rect 0 0 20 10 r=3 grad=#fff,#000,0 stroke=2\n"
        "  use dot at=4,2 scale=0.5 tint=#00ff00\n"
        "end\n"
        "region b 8 8 ppu=25 wrapx\n"
        "  star 4 4 4 2 5 glow=2\n"
        "end\n";
    AtlasSource atlas;
    std::string error;
    ASSERT_TRUE(ParseAtlasSource(text, "demo.art", atlas, error)) << error;
    EXPECT_EQ(atlas.name, "demo");
    ASSERT_EQ(atlas.regions.size(), 2u);
    const auto& a = atlas.regions[0];
    EXPECT_EQ(a.width, 20);
    // Region a takes the atlas-wide 50, while region b below sets its own 25.
    EXPECT_EQ(a.ppu, 50);
    EXPECT_FLOAT_EQ(a.pivot[1], 0);
    EXPECT_FLOAT_EQ(a.border[3], 4);
    ASSERT_EQ(a.commands.size(), 2u);
    // Commands keep their source order: the rectangle with its gradient comes first, then the use
    // of the group with its green tint, whose red part is 0.
    EXPECT_FLOAT_EQ(a.commands[0].shape.radius, 3);
    EXPECT_EQ(a.commands[0].shape.paint.kind, ArtGen::Paint::Kind::Linear);
    EXPECT_TRUE(a.commands[1].isUse);
    EXPECT_FLOAT_EQ(a.commands[1].tint.r, 0);
    EXPECT_EQ(atlas.regions[1].ppu, 25);
    EXPECT_TRUE(atlas.regions[1].wrapX);
    // A star with 5 tips alternates outer and inner points, so it has 10 corners and 20 stored
    // numbers, an x and a y for each.
    EXPECT_EQ(atlas.regions[1].commands[0].shape.v.size(), 20u);  // ten star points
}

TEST(ArtSourceTest, BrokenSourcesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* message;
    };
    const Case cases[] = {
        {"atlas x\nregion a 10 10\n  rect 0 0 1\nend\n", "bad.art:3:", "rect takes 4 numbers"},
        {"atlas x\nregion a 10 10\n  blob 1 2\nend\n", "bad.art:3:", "unknown command 'blob'"},
        {"atlas x\nregion a 10 10\n  circle 1 2 3 fill=#12\nend\n", "bad.art:3:", "bad colour"},
        {"atlas x\nregion a 10 10\n  circle 1 2 3 fill=mauve\nend\n",
         "bad.art:3:", "unknown colour 'mauve'"},
        {"atlas x\nregion a 10 10\n  circle 1 2 x\nend\n", "bad.art:3:", "expected a number"},
        {"atlas x\nregion a 10 10\n  use missing\nend\n", "bad.art:3:", "unknown group"},
        {"atlas x\nregion a 10 10\n  circle 1 2 3\n", "bad.art:2:", "missing its 'end'"},
        {"atlas x\nregion a 10 10\nregion b 4 4\nend\n", "bad.art:3:", "missing 'end'"},
        {"atlas x\nregion a 10 10\nend\nregion a 4 4\nend\n", "bad.art:4:", "defined twice"},
        {"atlas x\nregion a 0 10\nend\n", "bad.art:2:", "region size"},
        {"atlas x\nregion a 10 10 border=6,0,6,0\nend\n", "bad.art:2:", "border does not fit"},
        {"atlas x\nend\n", "bad.art:2:", "'end' without"},
        {"region a 10 10\nend\n", "bad.art:1:", "missing 'atlas NAME'"},
        {"atlas x\nregion a 10 10\n  poly 0 0 1 1\nend\n", "bad.art:3:", "three x y pairs"},
        {"atlas x\nregion a 10 10\n  circle 1 2 3 stroke=-1\nend\n",
         "bad.art:3:", "must not be negative"},
    };
    for (const Case& c : cases) {
        AtlasSource atlas;
        std::string error;
        EXPECT_FALSE(ParseAtlasSource(c.text, "bad.art", atlas, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the file and line.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ArtSourceTest, ShapesAreAntiAliasedStrokedAndErased) {
    AtlasSource atlas;
    std::string error;
    ASSERT_TRUE(
        ParseAtlasSource("atlas x\n"
                         "region fill 20 20\n  rect 5 5 10 10\nend\n"
                         "region ring 40 40\n  circle 20 20 15 stroke=4\nend\n"
                         "region cut 20 20\n  rect 0 0 20 20\n  rect 5 5 10 10 erase\nend\n"
                         "region half 20 20\n  rect 5.5 0 10 20\nend\n",
                         "x.art", atlas, error))
        << error;
    // Draws the region again for each probe and returns the fourth channel.
    auto alpha = [&](int region, int x, int y) {
        ArtGen::Image img = ArtGen::RenderRegion(atlas, atlas.regions[size_t(region)]);
        return int(img.At(x, y)[3]);
    };
    EXPECT_EQ(alpha(0, 10, 10), 255);
    EXPECT_EQ(alpha(0, 2, 2), 0);
    // The circle has radius 15 and a stroke of 4, so the ring covers distances 11 to 15 from the
    // centre. The centre of pixel y = 6 lies 13.5 away, that of y = 3 lies 16.5 away. A stroke
    // centred on the outline would reach 17 and cover the latter.
    EXPECT_EQ(alpha(1, 20, 20), 0);   // inside the ring's hole
    EXPECT_EQ(alpha(1, 20, 6), 255);  // on the ring, inside the outline
    EXPECT_EQ(alpha(1, 20, 3), 0);    // the stroke stays inside the shape
    // The second rectangle erases 5 to 15 on both axes, so the middle is empty while the corner
    // stays solid.
    EXPECT_EQ(alpha(2, 10, 10), 0);
    EXPECT_EQ(alpha(2, 2, 2), 255);
    // The rectangle starts at x = 5.5 and covers half of pixel 5, and half of 255 is about 128.
    EXPECT_NEAR(alpha(3, 5, 10), 128, 2);  // half-covered edge pixel
}

}  // namespace
