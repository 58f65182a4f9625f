#pragma once
// Packing rendered regions into one atlas image and writing "<name>.json" + "<name>.png".
#include <string>
#include <vector>

#include "ArtSource.h"
#include "Image.h"

namespace ArtGen {

constexpr int kPadding = 2;  // pixels around every region, filled by extruding its edges

struct PackedRegion {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // inside the atlas, without the padding
    float pivot[2] = {0.5f, 0.5f};
    float ppu = 100;
    float border[4] = {0, 0, 0, 0};
};

struct Atlas {
    std::string name;
    Image image;
    std::vector<PackedRegion> regions;
    const PackedRegion* Find(const std::string& region) const;
    Image Crop(const PackedRegion& region) const;
};

struct Size {
    int w = 0, h = 0;
};
struct Point {
    int x = 0, y = 0;
};
// Skyline packing into the smallest image up to maxSize on a side (width a power of two);
// false when the rectangles do not fit.
bool PackRects(const std::vector<Size>& sizes, int maxSize, Size& atlasSize,
               std::vector<Point>& positions);

// Draws every region of the source and packs them; false with the source file in `error`
// when they do not fit.
bool BuildAtlas(const AtlasSource& source, Atlas& out, std::string& error);
std::string AtlasJson(const Atlas& atlas);
// Writes "<dir>/<name>.png" and "<dir>/<name>.json", each replaced whole or not at all.
bool WriteAtlas(const Atlas& atlas, const std::string& dir, std::string& error);

// Sample colours of a character design: body ("_color1"), inner ("_color2") and glow.
extern const Rgba kCharacterColours[4][3];

// All atlases on a dark background (large ones at half size), with tinted previews of
// the masks above them.
Image ContactSheet(const std::vector<Atlas>& atlases);

}  // namespace ArtGen
