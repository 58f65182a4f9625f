/*
 * Draws the character designs as a grid, posed by their skeletons and repeated in several colour
 * sets. DesignSheet reads the palette and the character groups from the config, loads a Skeleton
 * per group, sizes the canvas from the group lengths and then calls DrawSkin for each design.
 * DrawSkin chains transforms from region pixels over the bone to the sheet, then walks sheet
 * pixels backwards through the inverse and samples the atlas. The first error ends the run before
 * `out` is assigned.
 */
#include "DesignSheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace ArtGen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kCellUnits = 1.9f;  // room for the widest design (the spider's legs)
constexpr int kPerRow = 15;
constexpr int kGap = 8;

// The slots each colour paints, as the game's character models name them by default.
struct SlotColours {
    std::vector<std::string> glow, color1, color2;
};
// Used for any group not named "robot" or "spider".
const SlotColours kOnePiece = {{"Glow"}, {"Color 1"}, {"Color 2"}};
const SlotColours kRobot = {
    {"Back connector's Outer Stroke", "Back leg's Outer Stroke", "Front connector's Outer Stroke",
     "Front foot's Outer Stroke", "Front leg's Outer Stroke", "Head 1's Outer Stroke",
     "Left foot's Outer Stroke"},
    {"3", "4", "5", "6", "7", "8"},
    {"1", "2", "9", "11", "12", "13", "14"}};
const SlotColours kSpider = {
    {"Leg 3 glow", "Leg 4 glow", "Connector glow", "Head glow", "Leg 1 glow", "Leg 2 glow"},
    {"1", "2", "7", "8", "9", "10", "11", "12"},
    {"3", "4", "5", "6"}};

// A colour set: palette entries of colour 1, colour 2 and glow, over a background.
struct ColourSet {
    // Indices into the config's "colors" list; one past its end yields a default Rgba.
    int color1, color2, glow;
    Rgba background;
};
// The starting colours; one colour everywhere; near black with a dark glow; white on a
// light level.
const ColourSet kSets[] = {
    {3, 6, 101, {0.05f, 0.04f, 0.12f, 1}},
    {0, 0, 0, {0.05f, 0.04f, 0.12f, 1}},
    {95, 102, 99, {0.10f, 0.14f, 0.30f, 1}},
    {101, 101, 101, {0.55f, 0.62f, 0.80f, 1}},
};

// Expects two digits per channel with no leading "#". A missing pair counts as full: "ff00" gives
// 1, 0, 1.
Rgba Hex(const std::string& hex) {
    auto part = [&](size_t i) {
        return hex.size() >= i + 2 ? float(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.0f
                                   : 1.0f;
    };
    return {part(0), part(2), part(4), 1};
}

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;  // [a b x; c d y]
    // The right operand is applied first, so a chain reads from right to left.
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,     c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.x + b * o.y + x, c * o.x + d * o.y + y};
    }
    // Needs a non-zero determinant. The translation is the old one sent through the inverted
    // matrix and negated.
    Affine Inverse() const {
        float det = a * d - b * c;
        Affine r{d / det, -b / det, -c / det, a / det, 0, 0};
        r.x = -(r.a * x + r.b * y);
        r.y = -(r.c * x + r.d * y);
        return r;
    }
};

// Scales, then rotates, then moves. With rotation 90 and sx 2 the point (1, 0) lands on (0, 2)
// before the move; with y up, positive angles turn counterclockwise.
Affine Local(float x, float y, float rotation, float sx = 1, float sy = 1) {
    float r = rotation * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
}

// Bilinear sample of a region's pixel at (u, v) in region pixels, straight alpha.
void Sample(const Atlas& atlas, const PackedRegion& r, float u, float v, float out[4]) {
    // Pixel centres lie at halves, so u = 0.5 must hit pixel 0 exactly, with fx = 0.
    u -= 0.5f, v -= 0.5f;
    int x0 = int(std::floor(u)), y0 = int(std::floor(v));
    float fx = u - float(x0), fy = v - float(y0);
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j) {
        int x = std::clamp(x0 + (j & 1), -1, r.w), y = std::clamp(y0 + (j >> 1), -1, r.h);
        float w = ((j & 1) ? fx : 1 - fx) * ((j >> 1) ? fy : 1 - fy);
        // The padding outside the region is its edge extruded; beyond is nothing.
        if (x < 0 || y < 0 || x >= r.w || y >= r.h) continue;
        const uint8_t* p = atlas.image.At(r.x + x, r.y + y);
        float a = p[3] / 255.0f;
        // Colour is weighted by alpha and divided again at the end, so transparent pixels do not
        // darken an edge. Opaque white beside a clear pixel at equal weight gives white at alpha
        // 0.5.
        for (int k = 0; k < 3; ++k) acc[k] += p[k] / 255.0f * a * w;
        acc[3] += a * w;
    }
    for (int k = 0; k < 3; ++k) out[k] = acc[3] > 0 ? acc[k] / acc[3] : 0;
    out[3] = acc[3];
}

// boneNames and world run in parallel: the same index means the same bone.
struct Skeleton {
    std::vector<std::string> boneNames;
    std::vector<Affine> world;
    json slots, skins;
};

// Appends to `s`, so it has to arrive empty. The parser is told not to throw; a missing or broken
// file ends up in the discarded check.
bool LoadSkeleton(const fs::path& file, Skeleton& s, std::string& error) {
    std::ifstream in(file);
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file.string() + ": not a skeleton";
        return false;
    }
    for (const auto& b : j.value("bones", json::array())) {
        Affine local = Local(b.value("x", 0.0f), b.value("y", 0.0f), b.value("rotation", 0.0f),
                             b.value("scaleX", 1.0f), b.value("scaleY", 1.0f));
        std::string parent = b.value("parent", "");
        // Searches just the bones read so far, so a parent must be listed before its children. A
        // bone whose parent is not found is placed as a root.
        auto it = std::find(s.boneNames.begin(), s.boneNames.end(), parent);
        s.world.push_back(
            it == s.boneNames.end() ? local : s.world[size_t(it - s.boneNames.begin())] * local);
        s.boneNames.push_back(b.value("name", ""));
    }
    s.slots = j.value("slots", json::array());
    s.skins = j.value("skins", json::object());
    return true;
}

// The colour a slot takes, or false when no colour paints it.
bool SlotColour(const SlotColours& roles, const std::string& slot, const Rgba set[3], Rgba& out) {
    const std::vector<std::string>* lists[] = {&roles.color1, &roles.color2, &roles.glow};
    for (int i = 0; i < 3; ++i)
        if (std::find(lists[i]->begin(), lists[i]->end(), slot) != lists[i]->end()) {
            out = set[i];
            return true;
        }
    return false;
}

struct Box {
    // Starts inside out, so the first Add sets both corners.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(float x, float y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

// Draws one skin centred in the cell `cell` (sheet pixels), clipped to it.
bool DrawSkin(Canvas& canvas, const Atlas& atlas, const Skeleton& s, const std::string& skin,
              const SlotColours& roles, const Rgba set[3], const Box& cell, std::string& error) {
    if (!s.skins.contains(skin)) {
        error = "no skin " + skin;
        return false;
    }
    const json& worn = s.skins[skin];
    const float k = kSheetPixelsPerUnit;
    // First pass: the pose's bounds in world units, to centre it; second pass draws.
    Box bounds;
    float ox = 0, oy = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // The sheet's y runs against the world's, hence the plus in oy. For k = 100, world y from
        // 0 to 1 and a cell from 0 to 190, oy is 95 + 50 = 145; the pose then spans 145 to 45,
        // centred on 95.
        if (pass == 1) {
            ox = (cell.x0 + cell.x1) / 2 - (bounds.x0 + bounds.x1) / 2 * k;
            oy = (cell.y0 + cell.y1) / 2 + (bounds.y0 + bounds.y1) / 2 * k;
        }
        // Slots are drawn in file order, later ones on top. Unknown regions and unpainted slots
        // already fail in the first pass, before this skin has touched the canvas.
        for (const auto& slot : s.slots) {
            std::string name = slot.value("name", ""), attachment = slot.value("attachment", "");
            if (!worn.contains(name) || !worn[name].contains(attachment)) continue;
            const json& a = worn[name][attachment];
            const PackedRegion* r = atlas.Find(a.value("region", ""));
            if (!r) {
                error = skin + "/" + name + ": no region " + a.value("region", "");
                return false;
            }
            Rgba tint;
            if (!SlotColour(roles, name, set, tint)) {
                error = skin + ": no colour paints slot " + name;
                return false;
            }
            auto bone = std::find(s.boneNames.begin(), s.boneNames.end(), slot.value("bone", ""));
            Affine boneWorld =
                bone == s.boneNames.end() ? Affine{} : s.world[size_t(bone - s.boneNames.begin())];
            // Without a positive size in the attachment, the region's own is used: 120 pixels at
            // ppu 100 make 1.2 units.
            float w = a.value("width", 0.0f) > 0 ? a.value("width", 0.0f) : float(r->w) / r->ppu;
            float h = a.value("height", 0.0f) > 0 ? a.value("height", 0.0f) : float(r->h) / r->ppu;
            // Region pixels -> attachment units (y up, pivot at the origin) -> world -> sheet.
            Affine pixels{w / float(r->w),      0, 0, -h / float(r->h), -r->pivot[0] * w,
                          (1 - r->pivot[1]) * h};
            Affine toSheet = pass == 0 ? Affine{} : Affine{k, 0, 0, -k, ox, oy};
            // Read from right to left: region pixels, attachment offset, bone, sheet. In the first
            // pass toSheet is the identity, so the boxes come out in world units.
            Affine m = toSheet * boneWorld *
                       Local(a.value("x", 0.0f), a.value("y", 0.0f), a.value("rotation", 0.0f)) *
                       pixels;
            Box box;
            // The bits of i pick the four corners. They are all needed, since after a rotation any
            // of them can be the extreme one.
            for (int i = 0; i < 4; ++i) {
                float u = float((i & 1) * r->w), v = float((i >> 1) * r->h);
                box.Add(m.a * u + m.b * v + m.x, m.c * u + m.d * v + m.y);
            }
            if (pass == 0) {
                bounds.Add(box.x0, box.y0);
                bounds.Add(box.x1, box.y1);
                continue;
            }
            // Going from sheet pixel back to region pixel gives each covered pixel one sample, so
            // enlarging or rotating leaves no holes.
            Affine inv = m.Inverse();
            int yEnd = std::min(int(cell.y1), int(box.y1) + 1);
            int xEnd = std::min(int(cell.x1), int(box.x1) + 1);
            // The box is widened by a pixel to keep soft edges, then cut to the cell so that a
            // large design does not spill into its neighbour.
            for (int y = std::max(int(cell.y0), int(box.y0) - 1); y < yEnd; ++y)
                for (int x = std::max(int(cell.x0), int(box.x0) - 1); x < xEnd; ++x) {
                    float px = float(x) + 0.5f, py = float(y) + 0.5f;
                    float u = inv.a * px + inv.b * py + inv.x, v = inv.c * px + inv.d * py + inv.y;
                    // Cheap rejection: Sample already returns zero alpha more than half a pixel
                    // outside the region.
                    if (u < -1 || v < -1 || u > float(r->w) + 1 || v > float(r->h) + 1) continue;
                    float c[4];
                    Sample(atlas, *r, u, v, c);
                    if (c[3] <= 0) continue;
                    canvas.Blend(x, y, {c[0] * tint.r, c[1] * tint.g, c[2] * tint.b, 1}, c[3]);
                }
        }
    }
    return true;
}

}  // namespace

bool DesignSheet(const Atlas& characters, const std::string& filesDir, Image& out,
                 std::string& error) {
    fs::path files = filesDir;
    std::ifstream in(files / "Datas" / "CharacterConfig.json");
    json config = json::parse(in, nullptr, false);
    if (config.is_discarded() || !config.contains("characterGroups")) {
        error = (files / "Datas" / "CharacterConfig.json").string() + ": not a character config";
        return false;
    }
    std::vector<Rgba> palette;
    // Palette order has to stay as in the file, because kSets refers to it by index.
    for (const auto& c : config.value("colors", json::array())) palette.push_back(Hex(c));
    auto colour = [&](int i) { return i < int(palette.size()) ? palette[size_t(i)] : Rgba{}; };

    struct Band {
        std::string name;
        int length;
        Skeleton skeleton;
    };
    std::vector<Band> bands;
    for (const auto& g : config["characterGroups"]) {
        Band band{g.value("name", ""), g.value("length", 0), {}};
        fs::path file = files / "Skeletons" / (band.name + ".json");
        // A group without a skeleton file is left out of the sheet, while one whose file cannot be
        // parsed is an error.
        if (!fs::exists(file)) continue;
        if (!LoadSkeleton(file, band.skeleton, error)) return false;
        bands.push_back(std::move(band));
    }
    const int cell = int(std::lround(kCellUnits * kSheetPixelsPerUnit));
    const int sets = int(std::size(kSets));
    // Must add up exactly like `top` in the drawing loop. A group of 32 designs needs (32 + 14) /
    // 15 = 3 rows, each repeated once per colour set.
    int height = kGap;
    for (const auto& b : bands)
        height += ((b.length + kPerRow - 1) / kPerRow) * sets * cell + 3 * kGap;
    const int width = kPerRow * cell + 2 * kGap;

    Canvas canvas(width, height);
    const Rgba frame{0.18f, 0.18f, 0.24f, 1};
    // Covers the whole canvas; the strips drawn later leave it visible in the gaps and side
    // margins.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) canvas.Blend(x, y, frame, 1);
    int top = kGap;
    for (const auto& b : bands) {
        const SlotColours& roles = b.name == "robot"    ? kRobot
                                   : b.name == "spider" ? kSpider
                                                        : kOnePiece;
        int rows = (b.length + kPerRow - 1) / kPerRow;
        for (int row = 0; row < rows; ++row)
            for (int si = 0; si < sets; ++si) {
                const ColourSet& set = kSets[si];
                // The colour sets of one row lie directly below each other, so a design can be
                // compared down its column.
                int y0 = top + (row * sets + si) * cell;
                for (int y = y0; y < y0 + cell; ++y)
                    for (int x = kGap; x < width - kGap; ++x) canvas.Blend(x, y, set.background, 1);
                // The order is the one SlotColour expects.
                const Rgba tints[3] = {colour(set.color1), colour(set.color2), colour(set.glow)};
                for (int i = 0; i < kPerRow; ++i) {
                    // Skins are numbered from 1 and named group_number: the first cell of the
                    // second row is 16. The last row may stay partly empty.
                    int n = row * kPerRow + i + 1;
                    if (n > b.length) break;
                    float x0 = float(kGap + i * cell);
                    const Box box{x0, float(y0), x0 + float(cell), float(y0 + cell)};
                    if (!DrawSkin(canvas, characters, b.skeleton, b.name + "_" + std::to_string(n),
                                  roles, tints, box, error))
                        return false;
                }
            }
        top += rows * sets * cell + 3 * kGap;
    }
    out = canvas.ToImage();
    return true;
}

}  // namespace ArtGen
