/*
 * Tests the making of texture atlases, from the packing of plain rectangles up to the command-line
 * program. Source text is parsed, BuildAtlas draws and packs its regions into one image, and the
 * checks find a region by name and read pixels at its offset. The tests on the game's own art
 * share one set of atlases, which GameArt builds when it is first called, so they must treat it as
 * read-only. The command tests go through the file system instead and judge the exit status, the
 * printed text and the files left behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "Atlas.h"
#include "DesignSheet.h"

namespace {

namespace fs = std::filesystem;
using ArtGen::Atlas;
using ArtGen::Image;

// The rectangles are half open, so ones that merely touch do not overlap: with ax = 0, aw = 10 and
// bx = 10, the test 10 < 10 fails.
bool Overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

TEST(AtlasTest, PackerPlacesEveryRectInsideWithoutOverlap) {
    // The fixed seed repeats the same sizes on each run with a given standard library. The
    // distribution's algorithm is not fixed by the standard, so another library may give other
    // sizes.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(4, 120);
    std::vector<ArtGen::Size> sizes;
    for (int i = 0; i < 300; ++i) sizes.push_back({side(rng), side(rng)});
    ArtGen::Size atlas;
    std::vector<ArtGen::Point> at;
    ASSERT_TRUE(ArtGen::PackRects(sizes, 2048, atlas, at));
    long area = 0;
    // Each rectangle is compared only with the earlier ones, which covers each pair once: 44850
    // pairs for 300 rectangles.
    for (size_t i = 0; i < sizes.size(); ++i) {
        area += long(sizes[i].w) * sizes[i].h;
        EXPECT_GE(at[i].x, 0);
        EXPECT_GE(at[i].y, 0);
        EXPECT_LE(at[i].x + sizes[i].w, atlas.w);
        EXPECT_LE(at[i].y + sizes[i].h, atlas.h);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(at[i].x, at[i].y, sizes[i].w, sizes[i].h, at[j].x, at[j].y,
                                 sizes[j].w, sizes[j].h))
                << i << " and " << j;
    }
    // The area of the rectangles must fill more than 60 percent of the chosen atlas, so a packer
    // that merely avoids overlap by spreading them out fails.
    EXPECT_GT(double(area) / (double(atlas.w) * atlas.h), 0.6);  // reasonably tight

    // Each square fits into 2048 alone, but two need 3000 in one direction, so packing must report
    // failure.
    std::vector<ArtGen::Size> tooBig = {{1500, 1500}, {1500, 1500}};
    EXPECT_FALSE(ArtGen::PackRects(tooBig, 2048, atlas, at));
}

TEST(AtlasTest, PngRoundTrip) {
    Image img(37, 11);
    // The cast keeps the low byte, so the values wrap round: i = 9 gives 279 + 1 = 280, stored as
    // 24. Neighbouring bytes differ, alpha included, which makes swapped channels or shifted rows
    // visible.
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i * 31 + i / 7);
    fs::path path = fs::temp_directory_path() / "artgen_roundtrip.png";
    std::string error;
    ASSERT_TRUE(ArtGen::WritePng(img, path.string(), &error)) << error;
    Image back;
    ASSERT_TRUE(ArtGen::ReadPng(path.string(), back, &error)) << error;
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 11);
    EXPECT_EQ(back.pixels, img.pixels);
    fs::remove(path);
}

TEST(AtlasTest, EdgesAreExtrudedIntoThePadding) {
    ArtGen::AtlasSource source;
    std::string error;
    ASSERT_TRUE(
        ArtGen::ParseAtlasSource("atlas t\nregion a 10 10\n  rect 0 0 10 10 "
                                 "grad=#ff0000,#0000ff,0\nend\nregion b 5 5\n  circle "
                                 "2 2 1\nend\n",
                                 "t.art", source, error))
        << error;
    Atlas atlas;
    ASSERT_TRUE(ArtGen::BuildAtlas(source, atlas, error)) << error;
    const ArtGen::PackedRegion* a = atlas.Find("a");
    ASSERT_NE(a, nullptr);
    // Each padding column to the left must repeat the region's first column, and each one to the
    // right its last, so that filtered sampling at the edge does not blend in something else. The
    // gradient gives the region colours that vary, which helps to expose a copy of the wrong
    // column.
    for (int d = 1; d <= ArtGen::kPadding; ++d) {
        for (int y = 0; y < a->h; ++y) {
            EXPECT_EQ(0, std::memcmp(atlas.image.At(a->x - d, a->y + y),
                                     atlas.image.At(a->x, a->y + y), 4));
            // The last column is at x + w - 1, so for a width of 10 the first padding column on
            // the right is x + 10. Four bytes are one pixel.
            EXPECT_EQ(0, std::memcmp(atlas.image.At(a->x + a->w - 1 + d, a->y + y),
                                     atlas.image.At(a->x + a->w - 1, a->y + y), 4));
        }
    }
}

TEST(AtlasTest, RegionsDrawingTheSamePictureShareOneCell) {
    ArtGen::AtlasSource source;
    std::string error;
    ASSERT_TRUE(
        ArtGen::ParseAtlasSource("atlas t\ndef body\n  circle 8 8 6\nend\n"
                                 "region a 16 16\n  use body\nend\n"
                                 "region b 16 16\n  use body\nend\n"
                                 "region c 16 16 pivot=0.5,0\n  use body\nend\n"
                                 "region d 16 16\n  circle 8 8 5\nend\n",
                                 "t.art", source, error))
        << error;
    Atlas atlas;
    ASSERT_TRUE(ArtGen::BuildAtlas(source, atlas, error)) << error;
    // Regions a, b and c draw the same group, while d draws a circle of radius 5 instead of 6 and
    // so needs a cell of its own.
    const auto *a = atlas.Find("a"), *b = atlas.Find("b"), *c = atlas.Find("c"),
               *d = atlas.Find("d");
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->x, b->x);
    EXPECT_EQ(a->y, b->y);
    // The same picture with its own pivot shares the cell and keeps the pivot.
    EXPECT_EQ(a->x, c->x);
    EXPECT_EQ(c->pivot[1], 0.0f);
    // Different cells may still share a row or a column, so only both coordinates being equal
    // would be wrong.
    EXPECT_FALSE(a->x == d->x && a->y == d->y);
}

TEST(AtlasTest, ResolutionShrinksSizesUnitsAndLinesTogether) {
    // Both sources use the same body, so the resolution line accounts for the differences in size
    // between them.
    const std::string body =
        "region r 128 64 border=8,8,8,8\n  rect 14 14 100 36 stroke=6 glow=10\nend\n";
    ArtGen::AtlasSource full, half;
    std::string error;
    ASSERT_TRUE(ArtGen::ParseAtlasSource("atlas t\n" + body, "t.art", full, error)) << error;
    ASSERT_TRUE(
        ArtGen::ParseAtlasSource("atlas t\nppu 100\nresolution 0.5\n" + body, "t.art", half, error))
        << error;
    const ArtGen::RegionSource& r = half.regions[0];
    // Pixels and pixels per unit shrink together, so the size in world units stays the same: 128 /
    // 100 and 64 / 50 are both 1.28. Border, stroke and glow halve as well, or the outline would
    // look twice as thick.
    EXPECT_EQ(r.width, 64);
    EXPECT_EQ(r.height, 32);
    EXPECT_FLOAT_EQ(r.ppu, 50);
    EXPECT_FLOAT_EQ(r.border[0], 4);
    EXPECT_FLOAT_EQ(r.commands[0].shape.stroke, 3);
    EXPECT_FLOAT_EQ(r.commands[0].shape.glow, 5);
    // The picture is the same one at half the pixels: the outline lies where it was.
    Image big = ArtGen::RenderRegion(full, full.regions[0]);
    Image small = ArtGen::RenderRegion(half, r);
    // Pixel (x, y) of the small picture is compared with (2x, 2y) of the big one. At half size the
    // rectangle spans 7 to 57 across and 7 to 25 down with a stroke of 3, so (8, 16) and (32, 9)
    // lie on the outline, (32, 16) inside it and (2, 2) outside. The tolerance allows for edges
    // and glow being sampled at different points.
    for (auto [x, y] : {std::pair{8, 16}, {16, 16}, {32, 9}, {32, 16}, {2, 2}})
        EXPECT_NEAR(small.At(x, y)[3], big.At(2 * x, 2 * y)[3], 40) << x << "," << y;

    // The factor must be neither 0 nor 2, and it has to come before the first region, since it
    // scales the regions as a whole.
    for (const char* bad : {"atlas t\nresolution 0\n", "atlas t\nresolution 2\n",
                            "atlas t\nregion r 4 4\nend\nresolution 0.5\n"})
        EXPECT_FALSE(ArtGen::ParseAtlasSource(bad + body, "t.art", half, error)) << bad;
}

// ------------------------------------------------------------------ the game's art

struct Built {
    std::map<std::string, Atlas> atlases;
};

const Built& GameArt() {
    // The static is initialised once, so the atlases are drawn on the first call and reused by
    // later tests. A source that fails to load or build is reported in whichever test called
    // first. The lambda returns a value, which rules out ASSERT macros here.
    static Built built = [] {
        Built b;
        for (const char* name : {"level", "characters", "particles", "ui"}) {
            ArtGen::AtlasSource source;
            std::string error;
            std::string path = std::string(ARTGEN_SOURCES) + "/" + name + ".art";
            EXPECT_TRUE(ArtGen::LoadAtlasSource(path, source, error)) << error;
            Atlas atlas;
            EXPECT_TRUE(ArtGen::BuildAtlas(source, atlas, error)) << error;
            b.atlases[name] = std::move(atlas);
        }
        return b;
    }();
    return built;
}

// Takes a position as fractions of the region, with v running downwards, so a probe survives a
// change of art resolution. For a width of 128, u = 0.5 reads column 64, and u = 1 is clamped to
// the last column. An unknown region gives null, while an unknown atlas name throws. The pointer
// stays valid because the atlases live until the program ends.
const uint8_t* Pixel(const std::string& atlas, const std::string& region, float u, float v) {
    const Atlas& a = GameArt().atlases.at(atlas);
    const ArtGen::PackedRegion* r = a.Find(region);
    if (!r) return nullptr;
    int x = r->x + std::min(r->w - 1, int(u * float(r->w)));
    int y = r->y + std::min(r->h - 1, int(v * float(r->h)));
    return a.image.At(x, y);
}

// The weights 2, 5 and 1 add up to 8, so a grey pixel returns its own value and white gives 255.
// Alpha plays no part.
int Luma(const uint8_t* p) { return (p[0] * 2 + p[1] * 5 + p[2]) / 8; }

TEST(GameArtTest, RegionsLieInsideTheirAtlasWithoutOverlap) {
    for (const auto& [name, atlas] : GameArt().atlases) {
        EXPECT_LE(atlas.image.width, 2048) << name;
        EXPECT_LE(atlas.image.height, 2048) << name;
        const auto& rs = atlas.regions;
        for (size_t i = 0; i < rs.size(); ++i) {
            // Each region owns its padding on all four sides, so that border must lie inside the
            // image too.
            const int p = ArtGen::kPadding;
            EXPECT_GE(rs[i].x - p, 0) << rs[i].name;
            EXPECT_GE(rs[i].y - p, 0) << rs[i].name;
            EXPECT_LE(rs[i].x + rs[i].w + p, atlas.image.width) << rs[i].name;
            EXPECT_LE(rs[i].y + rs[i].h + p, atlas.image.height) << rs[i].name;
            for (size_t j = 0; j < i; ++j) {
                // Regions that draw the same picture share one cell.
                bool shared = rs[i].x == rs[j].x && rs[i].y == rs[j].y && rs[i].w == rs[j].w &&
                              rs[i].h == rs[j].h;
                // Both rectangles are grown by the padding, so separate cells must be at least
                // twice the padding apart along one axis. Without this, the extruded edge of one
                // region could overwrite its neighbour.
                EXPECT_TRUE(shared ||
                            !Overlap(rs[i].x - p, rs[i].y - p, rs[i].w + 2 * p, rs[i].h + 2 * p,
                                     rs[j].x - p, rs[j].y - p, rs[j].w + 2 * p, rs[j].h + 2 * p))
                    << rs[i].name << " overlaps " << rs[j].name;
            }
        }
    }
}

TEST(GameArtTest, EveryRequiredRegionExists) {
    std::map<std::string, std::vector<std::string>> required = {
        {"level",
         {"block",
          "half_block",
          "slope_45",
          "slope_22",
          "spike",
          "small_spike",
          "deco_ring",
          "deco_cross",
          "deco_bars",
          "ground_fill",
          "ground_line",
          "background",
          "checkpoint",
          "portal_cube",
          "portal_ship",
          "portal_ball",
          "portal_ufo",
          "portal_wave",
          "portal_robot",
          "portal_spider",
          "portal_gravity_down",
          "portal_gravity_up",
          "portal_size_mini",
          "portal_size_normal",
          "portal_mirror_on",
          "portal_mirror_off",
          "portal_dual_on",
          "portal_dual_off",
          "portal_teleport_in",
          "portal_teleport_out",
          "speed_orange",
          "speed_blue",
          "speed_green",
          "speed_pink",
          "speed_red",
          "pad_pink",
          "pad_yellow",
          "pad_cyan",
          "pad_red",
          "pad_green",
          "pad_black",
          "ring_pink",
          "ring_yellow",
          "ring_cyan",
          "ring_red",
          "ring_green",
          "ring_black",
          "coin_gold",
          "coin_silver",
          "finish_line",
          "end_wall"}},
        {"particles", {"dot", "square", "spark", "star", "ring"}},
        {"ui",
         {"panel",
          "btn_play",
          "btn_pause",
          "btn_menu",
          "btn_replay",
          "btn_practice",
          "btn_checkpoint_add",
          "btn_checkpoint_remove",
          "btn_next",
          "btn_prev",
          "btn_back",
          "btn_stats",
          "btn_ok",
          "btn_settings",
          "btn_close",
          "toggle_on",
          "toggle_off",
          "slider_bar",
          "slider_knob",
          "progress_frame",
          "progress_fill",
          "dot_on",
          "dot_off",
          "diff_0",
          "diff_1",
          "diff_2",
          "diff_3",
          "diff_4",
          "diff_5",
          "diff_9",
          "coin_icon",
          "coin_icon_empty",
          "lock",
          "star_icon",
          "ribbon_new_best"}},
    };
    // Indexing creates the missing entry, and the loops fill it through the reference: 10 cubes
    // with 3 parts each and 4 modes with 3 designs of 3 parts, 66 names altogether.
    auto& chars = required["characters"];
    for (int n = 1; n <= 10; ++n)
        for (const char* part : {"_glow", "_color1", "_color2"})
            chars.push_back("cube_" + std::to_string(n) + part);
    // Robots and spiders are drawn in parts: the skeleton test below covers them.
    for (const char* mode : {"ship", "ball", "ufo", "wave"})
        for (int n = 1; n <= 3; ++n)
            for (const char* part : {"_glow", "_color1", "_color2"})
                chars.push_back(std::string(mode) + "_" + std::to_string(n) + part);
    for (const auto& [atlas, names] : required)
        for (const auto& name : names)
            EXPECT_NE(GameArt().atlases.at(atlas).Find(name), nullptr) << atlas << "/" << name;
}

// Every design a player can choose (the groups' lengths) has its skin in the mode's
// skeleton, and every region that skin wears is drawn.
TEST(GameArtTest, EverySelectableSkinAndTheRegionsItWearsExist) {
    // The path goes from the art sources to the game's data files next to them, because the check
    // joins the two: designs and skins come from the data, regions from the built atlas.
    fs::path files = fs::path(ARTGEN_SOURCES) / ".." / "files";
    std::ifstream configIn(files / "Datas" / "CharacterConfig.json");
    auto config = nlohmann::json::parse(configIn, nullptr, false);
    ASSERT_FALSE(config.is_discarded());
    int skeletons = 0;
    for (const auto& group : config["characterGroups"]) {
        std::string name = group.value("name", "");
        fs::path file = files / "Skeletons" / (name + ".json");
        // A group without a skeleton file is passed over, so the number of skeletons found is
        // counted and checked at the end. Otherwise a wrong folder would let the test pass without
        // looking at a single skin.
        if (!fs::exists(file)) continue;
        ++skeletons;
        std::ifstream in(file);
        auto j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << file;
        std::string atlas = j.value("atlas", "");
        const std::string prefix = "Atlases/";
        // The prefix is checked before it is cut off: "Atlases/characters" leaves "characters",
        // the key under which GameArt stores that atlas.
        ASSERT_EQ(atlas.rfind(prefix, 0), 0u) << file;
        const Atlas& a = GameArt().atlases.at(atlas.substr(prefix.size()));
        // Designs are numbered from 1, so a cube group of length 3 needs cube_1, cube_2 and
        // cube_3.
        for (int n = 1; n <= group.value("length", 0); ++n) {
            std::string skin = name + "_" + std::to_string(n);
            ASSERT_TRUE(j["skins"].contains(skin)) << skin;
            // A skin maps slots to attachments, and each attachment names the region it draws.
            for (const auto& [slot, attachments] : j["skins"][skin].items())
                for (const auto& [attachment, att] : attachments.items())
                    EXPECT_NE(a.Find(att.value("region", "")), nullptr) << skin << "/" << slot;
        }
    }
    EXPECT_GE(skeletons, 4);
}

TEST(GameArtTest, DesignSheetDrawsEverySelectableDesignAndNamesAMissingOne) {
    fs::path files = fs::path(ARTGEN_SOURCES) / ".." / "files";
    const Atlas& characters = GameArt().atlases.at("characters");
    Image sheet;
    std::string error;
    ASSERT_TRUE(ArtGen::DesignSheet(characters, files.string(), sheet, error)) << error;
    // The first cell holds cube 1: its centre is not the background.
    const int cell = int(std::lround(1.9f * ArtGen::kSheetPixelsPerUnit));
    // The first cell starts 8 pixels in from the left and top, so half a cell further is its
    // middle. At 100 pixels per unit a cell would be 190 wide and the probe would be at 103.
    const uint8_t* centre = sheet.At(8 + cell / 2, 8 + cell / 2);
    // Compares green with a level of 10. The gap must exceed 60, so in a byte the green has to be
    // at least 71.
    EXPECT_GT(std::abs(int(centre[1]) - 10), 60);

    // A group longer than its skeleton's skins fails, naming the skin.
    fs::path dir = fs::temp_directory_path() / "artgen_designs";
    fs::remove_all(dir);
    fs::create_directories(dir / "Datas");
    fs::create_directories(dir / "Skeletons");
    // Only the cube skeleton is copied, and the configuration below asks for 99 designs, more than
    // its skins provide.
    fs::copy_file(files / "Skeletons" / "cube.json", dir / "Skeletons" / "cube.json");
    std::ofstream(dir / "Datas" / "CharacterConfig.json")
        << R"({"characterGroups": [{"name": "cube", "length": 99}], "colors": ["ff0000"]})";
    EXPECT_FALSE(ArtGen::DesignSheet(characters, dir.string(), sheet, error));
    EXPECT_NE(error.find("cube_"), std::string::npos) << error;
    fs::remove_all(dir);
}

TEST(GameArtTest, PixelProbes) {
    // The block: bright outline, darker centre, near white (grey) so the tint colours it.
    const uint8_t* rim = Pixel("level", "block", 0.01f, 0.5f);
    const uint8_t* centre = Pixel("level", "block", 0.5f, 0.5f);
    ASSERT_TRUE(rim && centre);
    EXPECT_GT(Luma(rim), 230);
    EXPECT_LT(Luma(centre), Luma(rim) - 100);
    // Red and blue close together mean a grey without a tint of its own.
    EXPECT_LT(std::abs(int(centre[0]) - int(centre[2])), 30);
    EXPECT_EQ(rim[3], 255);
    // The spike: sharp triangle, transparent at the top corners, solid at the base.
    EXPECT_EQ(Pixel("level", "spike", 0.02f, 0.02f)[3], 0);
    EXPECT_EQ(Pixel("level", "spike", 0.98f, 0.02f)[3], 0);
    EXPECT_EQ(Pixel("level", "spike", 0.5f, 0.95f)[3], 255);
    EXPECT_EQ(Pixel("level", "small_spike", 0.02f, 0.05f)[3], 0);
    // The slope is empty above its diagonal and solid below.
    EXPECT_EQ(Pixel("level", "slope_45", 0.2f, 0.2f)[3], 0);
    EXPECT_EQ(Pixel("level", "slope_45", 0.8f, 0.8f)[3], 255);
    // Character masks are white-ish where they are coloured.
    const uint8_t* body = Pixel("characters", "cube_1_color1", 0.5f, 0.3f);
    EXPECT_EQ(body[3], 255);
    EXPECT_GT(Luma(body), 200);
    // The glow mask is visible near the edge and empty in the middle, where the body is drawn by
    // the other masks.
    EXPECT_GT(Pixel("characters", "cube_1_glow", 0.06f, 0.5f)[3], 0);
    EXPECT_EQ(Pixel("characters", "cube_1_glow", 0.5f, 0.5f)[3], 0);
    // Coloured art keeps its colour: yellow pad, gold coin.
    const uint8_t* pad = Pixel("level", "pad_yellow", 0.5f, 0.9f);
    // Yellow needs strong red and weak blue; a grey mask would fail one of the two checks.
    EXPECT_GT(pad[0], 200);
    EXPECT_LT(pad[2], 150);
}

TEST(GameArtTest, TilingPicturesMatchAcrossTheirSeam) {
    for (const char* region : {"ground_fill", "ground_line", "background"}) {
        const Atlas& a = GameArt().atlases.at("level");
        const ArtGen::PackedRegion* r = a.Find(region);
        ASSERT_NE(r, nullptr) << region;
        // Across the seam the picture changes no more than between neighbouring columns.
        auto columnDiff = [&](int c0, int c1) {
            // Adds up the differences of the four channels over the full height. The bytes are
            // promoted to int before subtracting, so a negative difference does not wrap.
            long sum = 0;
            for (int y = 0; y < r->h; ++y)
                for (int c = 0; c < 4; ++c)
                    sum += std::abs(a.image.At(r->x + c0, r->y + y)[c] -
                                    a.image.At(r->x + c1, r->y + y)[c]);
            return sum;
        };
        long seam = columnDiff(r->w - 1, 0);
        // The reference is the larger step between neighbouring columns at the two ends of the
        // picture.
        long inner = std::max(columnDiff(0, 1), columnDiff(r->w - 2, r->w - 1));
        // The seam may be twice that step plus one level per row, which leaves room for rounding
        // when the picture hardly changes. With a height of 100 and an inner step of 50, the limit
        // is 200.
        EXPECT_LE(seam, 2 * inner + r->h) << region;
    }
}

// ------------------------------------------------------------------ the command

int RunArtGen(const std::string& args, std::string* output = nullptr) {
    // Both output streams go to one log file, which is overwritten by each call and read back only
    // if the caller asks for it. The result is what std::system returns, so callers only
    // distinguish zero from other values.
    fs::path log = fs::temp_directory_path() / "artgen_test.log";
    int rc = std::system(
        (std::string(ARTGEN_BINARY) + " " + args + " > " + log.string() + " 2>&1").c_str());
    if (output) {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        *output = ss.str();
    }
    return rc;
}

TEST(ArtGenCommandTest, BuildsAtlasFilesThatDescribeTheirImage) {
    fs::path out = fs::temp_directory_path() / "artgen_build";
    fs::remove_all(out);
    // ARTGEN_SOURCES is joined to the text around it by the compiler, so it has to be defined as a
    // string literal.
    ASSERT_EQ(RunArtGen("build " + out.string() + " " ARTGEN_SOURCES "/particles.art"), 0);
    std::ifstream in(out / "particles.json");
    nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["image"], "particles.png");
    Image img;
    std::string error;
    ASSERT_TRUE(ArtGen::ReadPng((out / "particles.png").string(), img, &error)) << error;
    // The size in the JSON must be that of the image actually written, since a reader uses both to
    // turn pixel positions into texture coordinates.
    EXPECT_EQ(img.width, j["width"]);
    EXPECT_EQ(img.height, j["height"]);
    for (auto& [name, r] : j["regions"].items()) {
        EXPECT_LE(int(r["x"]) + int(r["w"]), img.width) << name;
        EXPECT_LE(int(r["y"]) + int(r["h"]), img.height) << name;
        EXPECT_EQ(r["pivot"].size(), 2u);
        EXPECT_GT(float(r["ppu"]), 0);
    }
    fs::remove_all(out);
}

TEST(ArtGenCommandTest, BrokenSourceFailsAndLeavesTheOldAtlas) {
    fs::path dir = fs::temp_directory_path() / "artgen_broken";
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    {
        // The inner block closes both streams, so their contents are on disk before the command
        // reads them. The word "ten" on the third line of the source is the error it must report.
        std::ofstream src(dir / "level.art");
        src << "atlas level\nregion block 10 10\n  rect 0 0 10 ten\nend\n";
        std::ofstream old(dir / "out" / "level.json");
        old << "old";
    }
    std::string output;
    EXPECT_NE(
        RunArtGen("build " + (dir / "out").string() + " " + (dir / "level.art").string(), &output),
        0);
    EXPECT_NE(output.find((dir / "level.art").string() + ":3:"), std::string::npos) << output;
    // No image may appear either: the command has to finish checking the source before it writes a
    // file, or a new image could end up beside an old description.
    EXPECT_FALSE(fs::exists(dir / "out" / "level.png"));
    std::ifstream old(dir / "out" / "level.json");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old");

    // A source whose atlas name differs from its file name would write the wrong files.
    {
        std::ofstream src(dir / "ui.art");
        src << "atlas level\nregion block 10 10\nend\n";
    }
    EXPECT_NE(
        RunArtGen("build " + (dir / "out").string() + " " + (dir / "ui.art").string(), &output), 0);
    // This source parses without error, so the failure has to come from the rule about names, and
    // the message confirms it.
    EXPECT_NE(output.find("must be named after its file"), std::string::npos) << output;
    fs::remove_all(dir);
}

}  // namespace
