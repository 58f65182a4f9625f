/*
 * Redraws up to three regions of one design at the requested size and stacks them on a float
 * canvas: the glow at the bottom, then the body, then the second colour. Each region is rendered
 * again from its shapes through RenderRegion, and the mask that comes back is tinted and blended
 * pixel by pixel. `out` is assigned after the last layer, so a failed call leaves it as it was.
 */
#include "Icon.h"

#include <algorithm>

#include "Atlas.h"

namespace ArtGen {
namespace {

const RegionSource* FindRegion(const AtlasSource& source, const std::string& name) {
    for (const auto& r : source.regions)
        if (r.name == name) return &r;
    return nullptr;
}

// Outlines and glows are drawn in pixels: scaled with the shapes, the icon keeps the
// proportions of the region at its own size.
void ScaleLines(std::vector<Command>& commands, float k) {
    for (Command& c : commands) {
        c.shape.stroke *= k;
        c.shape.glow *= k;
    }
}

// The region redrawn at `size` pixels on its longer side.
Image RenderAt(const AtlasSource& source, const RegionSource& region, int size) {
    // A 128 x 64 region drawn at 512 gets k = 4, so a 3 px stroke becomes 12 px.
    float k = float(size) / float(std::max(region.width, region.height));
    AtlasSource scaledSource = source;
    // RenderRegion looks groups up in the source it is given, so their lines must be scaled in the
    // copy as well as the region's own.
    for (auto& [name, commands] : scaledSource.groups) ScaleLines(commands, k);
    RegionSource scaled = region;
    ScaleLines(scaled.commands, k);
    scaled.scale = region.scale * k;
    scaled.width = size;
    scaled.height = size;
    return RenderRegion(scaledSource, scaled);
}

}  // namespace

bool DrawIcon(const AtlasSource& source, const std::string& design, int size, Image& out,
              std::string& error) {
    if (size < 1 || size > 1024) {
        error = source.file + ": icon size " + std::to_string(size) + " is outside 1..1024";
        return false;
    }
    const RegionSource* body = FindRegion(source, design + "_color1");
    if (!body) {
        error = source.file + ": no region '" + design + "_color1' to draw the icon from";
        return false;
    }
    const Rgba* colours = kCharacterColours[0];
    // Painted in this order, first entry lowest. The glow and the second colour may be absent:
    // their null pointers are skipped in the loop.
    const std::pair<const RegionSource*, Rgba> layers[] = {
        {FindRegion(source, design + "_glow"), colours[2]},
        {body, colours[0]},
        {FindRegion(source, design + "_color2"), colours[1]},
    };
    Canvas canvas(size, size);
    for (const auto& [region, tint] : layers) {
        if (!region) continue;
        Image mask = RenderAt(source, *region, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint8_t* p = mask.At(x, y);
                if (p[3] == 0) continue;
                // The mask holds straight alpha, so its colour can be multiplied by the tint
                // directly; its alpha goes in as coverage.
                Rgba c{p[0] / 255.0f * tint.r, p[1] / 255.0f * tint.g, p[2] / 255.0f * tint.b,
                       tint.a};
                canvas.Blend(x, y, c, p[3] / 255.0f);
            }
    }
    out = canvas.ToImage();
    return true;
}

}  // namespace ArtGen
