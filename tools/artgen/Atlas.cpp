/*
 * Renders the regions of an art source, packs them into one padded image, writes that image with a
 * JSON index, and composes a preview sheet from finished atlases. BuildAtlas gives identical
 * pictures one cell, gets the cell positions from PackRects, then copies the pictures in and
 * extrudes their edges. PackRects fills a fresh Skyline for each candidate width and keeps the
 * smallest result. Cell positions include the padding while a PackedRegion starts inside it, so
 * kPadding is added wherever one becomes the other.
 */
#include "Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>

namespace ArtGen {

// One row per sample character. ContactSheet reads column 0 for "_color1", 1 for "_color2" and 2
// for the glow, so the column order is fixed.
const Rgba kCharacterColours[4][3] = {
    {{0.0f, 1.0f, 0.3f, 1}, {0.0f, 1.0f, 1.0f, 1}, {1.0f, 1.0f, 1.0f, 1}},
    {{1.0f, 0.85f, 0.0f, 1}, {1.0f, 0.2f, 0.6f, 1}, {1.0f, 0.9f, 0.3f, 1}},
    {{0.25f, 0.4f, 1.0f, 1}, {1.0f, 1.0f, 1.0f, 1}, {0.3f, 0.8f, 1.0f, 1}},
    {{1.0f, 0.3f, 0.1f, 1}, {1.0f, 0.9f, 0.2f, 1}, {1.0f, 0.5f, 0.1f, 1}},
};

// The first region of that name wins; null means there is none. The pointer leads into `regions`
// and is invalid once that vector reallocates.
const PackedRegion* Atlas::Find(const std::string& region) const {
    for (const auto& r : regions)
        if (r.name == region) return &r;
    return nullptr;
}

// Copies row by row because a region's rows are not adjacent in the atlas. Nothing is clipped, so
// the region has to lie inside this atlas's image.
Image Atlas::Crop(const PackedRegion& r) const {
    Image out(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        std::memcpy(out.At(0, y), image.At(r.x, r.y + y), size_t(r.w) * 4);
    return out;
}

namespace {

// Remembers just the lower outline of what is placed. Nodes run left to right without gaps and
// their widths add up to `width`; y grows downwards and is the first free row below a node. Holes
// enclosed above the outline are given up.
struct Skyline {
    struct Node {
        int x, y, w;
    };
    int width, height;
    std::vector<Node> nodes;
    Skyline(int w, int h) : width(w), height(h), nodes{{0, 0, w}} {}

    // Top of a w x h rectangle placed at node i, or -1 when it does not fit there.
    int Fit(size_t i, int w, int h) const {
        int x = nodes[i].x;
        if (x + w > width) return -1;
        int y = 0, left = w;
        // The rectangle rests on the deepest node it spans. With a 10 wide node at y 5 followed by
        // a 20 wide one at y 8, a 15 wide rectangle placed at the first gets y = 8.
        for (size_t j = i; left > 0; ++j) {
            if (j >= nodes.size()) return -1;
            y = std::max(y, nodes[j].y);
            left -= nodes[j].w;
        }
        return y + h <= height ? y : -1;
    }

    // Takes the node that keeps the rectangle's bottom edge highest, and on a tie the narrower
    // node. When no node can hold it, the outline and `at` stay as they were.
    bool Insert(int w, int h, Point& at) {
        int bestBottom = height + 1, bestWidth = width + 1;
        size_t best = nodes.size();
        for (size_t i = 0; i < nodes.size(); ++i) {
            int y = Fit(i, w, h);
            if (y < 0) continue;
            if (y + h < bestBottom || (y + h == bestBottom && nodes[i].w < bestWidth)) {
                bestBottom = y + h;
                bestWidth = nodes[i].w;
                best = i;
            }
        }
        if (best == nodes.size()) return false;
        at = {nodes[best].x, bestBottom - h};
        // The new node goes in front of the one it sits on, and the loop below cuts away what it
        // covers to its right. A 24 x 10 rectangle on a fresh 64 wide outline leaves {0, 10, 24}
        // and {24, 0, 40}.
        nodes.insert(nodes.begin() + long(best), {at.x, bestBottom, w});
        for (size_t i = best + 1; i < nodes.size();) {
            int overlap = nodes[i - 1].x + nodes[i - 1].w - nodes[i].x;
            if (overlap <= 0) break;
            nodes[i].x += overlap;
            nodes[i].w -= overlap;
            // A node covered completely is erased and its successor slides to index i, so i does
            // not advance. A node with width left marks the end of the covered stretch.
            if (nodes[i].w <= 0) {
                nodes.erase(nodes.begin() + long(i));
            } else {
                break;
            }
        }
        // Neighbours at equal height merge, so the tie-break on node width sees the whole flat
        // stretch.
        for (size_t i = 0; i + 1 < nodes.size();) {
            if (nodes[i].y == nodes[i + 1].y) {
                nodes[i].w += nodes[i + 1].w;
                nodes.erase(nodes.begin() + long(i) + 1);
            } else {
                ++i;
            }
        }
        return true;
    }
};

// Fills a ring of `pad` pixels with the nearest edge pixel, corners included, so filtering at a
// region's border does not pick up its neighbour. The picture needs at least one pixel and the
// ring must lie inside the image.
void Extrude(Image& img, int x, int y, int w, int h, int pad) {
    for (int row = y - pad; row < y + h + pad; ++row) {
        int sy = std::clamp(row, y, y + h - 1);
        for (int col = x - pad; col < x + w + pad; ++col) {
            if (row >= y && row < y + h && col >= x && col < x + w) continue;
            int sx = std::clamp(col, x, x + w - 1);
            std::memcpy(img.At(col, row), img.At(sx, sy), 4);
        }
    }
}

}  // namespace

// Positions are indexed like `sizes`, not in packing order. On failure both outputs keep their old
// values. An empty list gives 64 x 64, but a maxSize below 64 tries no width and fails.
bool PackRects(const std::vector<Size>& sizes, int maxSize, Size& atlasSize,
               std::vector<Point>& positions) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tall rectangles go first, since small ones can still fill what remains. The stable sort
    // keeps equal sizes in input order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });
    // Negative until a width has worked; the test below relies on this to avoid comparing with an
    // atlasSize not yet set.
    long bestArea = -1;
    for (int width = 64; width <= maxSize; width *= 2) {
        Skyline sky(width, maxSize);
        std::vector<Point> at(sizes.size());
        bool ok = true;
        int used = 1;
        for (size_t i : order) {
            if (!sky.Insert(sizes[i].w, sizes[i].h, at[i])) {
                ok = false;
                break;
            }
            used = std::max(used, at[i].y + sizes[i].h);
        }
        if (!ok) continue;
        // Widths are powers of two; heights a multiple of 64, which every renderer accepts.
        int height = std::min(maxSize, (used + 63) / 64 * 64);
        // 65 used rows were rounded up to 128. Between 64 x 256 and 128 x 128, both 16384 pixels,
        // the second wins: its sides differ by 0 instead of 192.
        long area = long(width) * height;
        // Equal areas: keep the squarer one.
        if (bestArea < 0 || area < bestArea ||
            (area == bestArea && std::abs(width - height) < std::abs(atlasSize.w - atlasSize.h))) {
            bestArea = area;
            atlasSize = {width, height};
            positions = at;
        }
    }
    return bestArea > 0;
}

bool BuildAtlas(const AtlasSource& source, Atlas& out, std::string& error) {
    out = Atlas{};
    out.name = source.name;
    // Regions that draw the same picture (designs sharing a body or a glow) share one cell.
    std::vector<Image> images;
    std::vector<Size> cells;
    std::vector<size_t> cellOf;
    for (const auto& r : source.regions) {
        Image image = RenderRegion(source, r);
        // Has to come before the comparison, which then sees the same bytes that get stored.
        image.BleedColour(3);
        auto same = std::find_if(images.begin(), images.end(), [&](const Image& other) {
            return other.width == image.width && other.height == image.height &&
                   other.pixels == image.pixels;
        });
        // For a new picture this equals images.size(), the index push_back is about to give it.
        // Take it before that call, which can invalidate `same`.
        cellOf.push_back(size_t(same - images.begin()));
        if (same != images.end()) continue;
        images.push_back(std::move(image));
        cells.push_back({r.width + 2 * kPadding, r.height + 2 * kPadding});
    }
    Size size;
    std::vector<Point> at;
    if (!PackRects(cells, source.maxSize, size, at)) {
        error = source.file + ": the regions of atlas '" + source.name + "' do not fit in " +
                std::to_string(source.maxSize) + "x" + std::to_string(source.maxSize);
        return false;
    }
    out.image = Image(size.w, size.h);
    for (size_t i = 0; i < images.size(); ++i) {
        // Blit first: Extrude copies its ring from pixels already in the atlas.
        out.image.Blit(images[i], at[i].x + kPadding, at[i].y + kPadding);
        Extrude(out.image, at[i].x + kPadding, at[i].y + kPadding, images[i].width,
                images[i].height, kPadding);
    }
    for (size_t i = 0; i < source.regions.size(); ++i) {
        const auto& r = source.regions[i];
        PackedRegion p;
        p.name = r.name;
        // Regions sharing a cell get the same position but keep their own name, pivot, ppu and
        // border.
        p.x = at[cellOf[i]].x + kPadding;
        p.y = at[cellOf[i]].y + kPadding;
        p.w = r.width;
        p.h = r.height;
        std::copy(r.pivot, r.pivot + 2, p.pivot);
        p.ppu = r.ppu;
        std::copy(r.border, r.border + 4, p.border);
        out.regions.push_back(p);
    }
    return true;
}

// The outer object is put together by hand, while the library writes names and values and so
// handles escaping. A repeated region name keeps its first place and takes the last value.
std::string AtlasJson(const Atlas& atlas) {
    nlohmann::ordered_json regions = nlohmann::ordered_json::object();
    for (const auto& r : atlas.regions) {
        nlohmann::ordered_json j;
        j["x"] = r.x;
        j["y"] = r.y;
        j["w"] = r.w;
        j["h"] = r.h;
        j["pivot"] = {r.pivot[0], r.pivot[1]};
        j["ppu"] = r.ppu;
        // Left out when the four sides are 0, so a reader must take a missing border as zero.
        if (r.border[0] || r.border[1] || r.border[2] || r.border[3])
            j["border"] = {r.border[0], r.border[1], r.border[2], r.border[3]};
        regions[r.name] = j;
    }
    // One region per line: readable, and small diffs when art changes.
    std::string out =
        "{\"image\": " +
        nlohmann::json(std::filesystem::path(atlas.name).filename().string() + ".png").dump() +
        ", \"width\": " + std::to_string(atlas.image.width) +
        ", \"height\": " + std::to_string(atlas.image.height) + ",\n \"regions\": {";
    bool first = true;
    for (const auto& [name, value] : regions.items()) {
        out += first ? "\n  " : ",\n  ";
        out += nlohmann::json(name).dump() + ": " + value.dump();
        first = false;
    }
    return out + "\n }\n}\n";
}

// Both files are written in full under .tmp names before the first rename, so a failed write
// leaves the old pair in place.
bool WriteAtlas(const Atlas& atlas, const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    fs::path base = fs::path(dir) / atlas.name;
    std::error_code ec;
    fs::create_directories(base.parent_path(), ec);
    fs::path png = base.string() + ".png", json = base.string() + ".json";
    fs::path pngTmp = png.string() + ".tmp", jsonTmp = json.string() + ".tmp";
    if (!WritePng(atlas.image, pngTmp.string(), &error)) return false;
    {
        std::ofstream out(jsonTmp, std::ios::binary | std::ios::trunc);
        out << AtlasJson(atlas);
        // Closing flushes the buffer, so the check that follows also catches a write failing at
        // the very end.
        out.close();
        if (!out) {
            error = "cannot write " + jsonTmp.string();
            fs::remove(pngTmp, ec);
            return false;
        }
    }
    // rename clears `ec` on success, so an error left by create_directories does not count here.
    fs::rename(pngTmp, png, ec);
    if (!ec) fs::rename(jsonTmp, json, ec);
    if (ec) {
        error = "cannot replace " + base.string() + ": " + ec.message();
        return false;
    }
    return true;
}

namespace {

// Tints for the previews: what the game's materials and character colours will do.
struct Tint {
    const char* prefix;
    Rgba colour;
};
// ContactSheet takes the first matching prefix. No entry begins another, so their order does not
// matter yet; a longer variant of an entry would have to stand before it.
const Tint kLevelTints[] = {
    {"background", {0.16f, 0.10f, 0.42f, 1}}, {"ground_fill", {0.10f, 0.12f, 0.45f, 1}},
    {"ground_line", {0.85f, 0.95f, 1.0f, 1}}, {"deco", {0.3f, 1.0f, 0.85f, 1}},
    {"block", {0.25f, 0.75f, 1.0f, 1}},       {"half", {0.25f, 0.75f, 1.0f, 1}},
    {"slope", {0.25f, 0.75f, 1.0f, 1}},       {"spike", {0.25f, 0.75f, 1.0f, 1}},
    {"small_spike", {0.25f, 0.75f, 1.0f, 1}},
};

// Treats dst as opaque and clips src to it. A white source pixel of alpha 51 (0.2) over a value of
// 100 gives 51 + 80 = 131.
void Over(Image& dst, const Image& src, int ox, int oy, Rgba tint) {
    for (int y = 0; y < src.height; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst.width) continue;
            const uint8_t* s = src.At(x, y);
            uint8_t* d = dst.At(dx, dy);
            float a = s[3] / 255.0f * tint.a;
            float c[3] = {s[0] / 255.0f * tint.r, s[1] / 255.0f * tint.g, s[2] / 255.0f * tint.b};
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t(
                    std::lround(std::clamp(c[k] * a + d[k] / 255.0f * (1 - a), 0.0f, 1.0f) * 255));
            d[3] = 255;
        }
    }
}

// Averages 2 x 2 blocks. The clamps matter for a source one pixel wide or high; otherwise an odd
// last column or row is dropped, 5 pixels becoming 2.
Image Half(const Image& src) {
    Image out(std::max(1, src.width / 2), std::max(1, src.height / 2));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int k = 0; k < 4; ++k) {
                int sum = 0;
                for (int j = 0; j < 4; ++j)
                    sum += src.At(std::min(src.width - 1, x * 2 + (j & 1)),
                                  std::min(src.height - 1, y * 2 + (j >> 1)))[k];
                out.At(x, y)[k] = uint8_t(sum / 4);
            }
    return out;
}

void Fill(Image& img, Rgba c) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = uint8_t(c.r * 255);
            p[1] = uint8_t(c.g * 255);
            p[2] = uint8_t(c.b * 255);
            p[3] = 255;
        }
}

// The size test comes first because the subtraction would wrap for a shorter string.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Image ContactSheet(const std::vector<Atlas>& atlases) {
    const int gap = 24;
    const Rgba background{0.05f, 0.04f, 0.10f, 1};
    // Previews: masked characters composed in sample colours, level pieces tinted.
    std::vector<std::vector<std::pair<Image, Rgba>>> previews;
    int sample = 0;
    for (const auto& atlas : atlases) {
        for (const auto& r : atlas.regions) {
            if (EndsWith(r.name, "_color1")) {
                // 7 is the length of "_color1".
                std::string base = r.name.substr(0, r.name.size() - 7);
                const PackedRegion* glow = atlas.Find(base + "_glow");
                const PackedRegion* c2 = atlas.Find(base + "_color2");
                const Rgba* colours = kCharacterColours[sample++ % 4];
                // Layers are stored bottom to top: glow, body, inner. A design without glow or
                // inner part just has fewer layers.
                std::vector<std::pair<Image, Rgba>> layers;
                if (glow) layers.push_back({atlas.Crop(*glow), colours[2]});
                layers.push_back({atlas.Crop(r), colours[0]});
                if (c2) layers.push_back({atlas.Crop(*c2), colours[1]});
                previews.push_back(std::move(layers));
                continue;
            }
            if (atlas.name != "level" || r.w > 512) continue;
            for (const Tint& t : kLevelTints) {
                if (r.name.rfind(t.prefix, 0) == 0) {
                    previews.push_back({{atlas.Crop(r), t.colour}});
                    break;
                }
            }
        }
    }
    int width = 2400;
    // Layout pass: previews in rows, then each atlas at half size.
    std::vector<Point> previewAt;
    int x = gap, y = gap, rowHeight = 0;
    for (const auto& layers : previews) {
        int w = 0, h = 0;
        for (const auto& l : layers) {
            w = std::max(w, l.first.width);
            h = std::max(h, l.first.height);
        }
        // Starts a new row when the preview and its right margin would cross the sheet's edge.
        if (x + w + gap > width) {
            x = gap;
            y += rowHeight + gap / 2;
            rowHeight = 0;
        }
        previewAt.push_back({x, y});
        x += w + gap / 2;
        rowHeight = std::max(rowHeight, h);
    }
    y += rowHeight + gap;
    std::vector<Image> halves;
    std::vector<Point> atlasAt;
    x = gap;
    rowHeight = 0;
    for (const auto& atlas : atlases) {
        halves.push_back(atlas.image.width > 1024 ? Half(atlas.image) : atlas.image);
        const Image& h = halves.back();
        // Testing x > gap keeps an atlas wider than the sheet from opening an empty row in front
        // of itself.
        if (x + h.width + gap > width && x > gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        atlasAt.push_back({x, y});
        x += h.width + gap;
        rowHeight = std::max(rowHeight, h.height);
    }
    y += rowHeight + gap;

    // The height is known only now, which is why layout and drawing are separate passes.
    Image sheet(width, y);
    Fill(sheet, background);
    for (size_t i = 0; i < previews.size(); ++i) {
        // The same extent as in the layout pass. Smaller layers are centred in it: a 100 wide body
        // in a 140 wide glow shifts by 20.
        int w = 0, h = 0;
        for (const auto& l : previews[i]) {
            w = std::max(w, l.first.width);
            h = std::max(h, l.first.height);
        }
        for (const auto& l : previews[i])
            Over(sheet, l.first, previewAt[i].x + (w - l.first.width) / 2,
                 previewAt[i].y + (h - l.first.height) / 2, l.second);
    }
    for (size_t i = 0; i < halves.size(); ++i) {
        // A slightly lighter frame shows the atlas bounds.
        Image frame(halves[i].width + 4, halves[i].height + 4);
        Fill(frame, {0.12f, 0.11f, 0.2f, 1});
        // Two pixels stick out on each side, and the frame colour also shows through transparent
        // parts of the atlas.
        Over(sheet, frame, atlasAt[i].x - 2, atlasAt[i].y - 2, {1, 1, 1, 1});
        Over(sheet, halves[i], atlasAt[i].x, atlasAt[i].y, {1, 1, 1, 1});
    }
    return sheet;
}

}  // namespace ArtGen
