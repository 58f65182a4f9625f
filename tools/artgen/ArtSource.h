#pragma once
// The art sources: a small drawing language, one file per atlas (data/art/*.art);
// "//" starts a comment.
//
//   atlas level                      name of the atlas ("Atlases/level")
//   ppu 100                          default pixels per unit of its regions
//   resolution 0.75                  drawn at this fraction of the authored pixels (sizes,
//                                    ppu, outlines and glows alike; before the regions)
//   color obj #ffffff                named colour
//   def outline ... end              reusable group of shapes
//   region block 100 100 pivot=0.5,0.5 border=l,b,r,t ppu=100 scale=1 wrapx
//     rect 0 0 100 100 r=8 edge=#fff,#444,30
//     use outline at=10,10 scale=0.5 rot=45 tint=#ff8800
//   end
//
// Shapes (pixel coordinates, y down): rect X Y W H, circle CX CY R, ellipse CX CY RX RY,
// poly X1 Y1 X2 Y2 X3 Y3 ..., ngon CX CY R N, star CX CY R1 R2 N, line X1 Y1 X2 Y2,
// arc CX CY R A0 A1 (degrees, clockwise on screen). Paint options: fill=C, grad=C1,C2[,DEG],
// radial=C1,C2, edge=C1,C2,DEPTH, stroke=W (inside the outline), glow=R, alpha=A, rot=DEG,
// r=RADIUS, width=W, erase.
#include <map>
#include <string>
#include <vector>

#include "Image.h"

namespace ArtGen {

struct Paint {
    enum class Kind { Solid, Linear, Radial, Edge };
    Kind kind = Kind::Solid;
    Rgba c1, c2;
    float angle = 90;  // linear: direction of c1 -> c2 in degrees, 90 = top to bottom
    float depth = 1;   // edge: distance in pixels from c1 at the outline to c2 inside
};

struct Shape {
    enum class Type { Rect, Circle, Ellipse, Poly, Line, Arc };
    Type type = Type::Rect;
    std::vector<float> v;  // positional values; the points of a polygon
    float radius = 0;      // rect corner radius
    float width = 2;       // line and arc thickness
    float stroke = 0;      // outline thickness; 0 fills
    float glow = 0;        // soft falloff distance; 0 is a crisp edge
    float alpha = 1;
    float rot = 0;  // degrees about the shape's centre
    bool erase = false;
    Paint paint;
};

struct Command {
    int line = 0;
    bool isUse = false;
    Shape shape;
    std::string use;  // group name
    float dx = 0, dy = 0, scale = 1, rot = 0;
    Rgba tint;  // multiplies every colour of the group
};

struct RegionSource {
    std::string name;
    int line = 0;
    int width = 0, height = 0;
    float pivot[2] = {0.5f, 0.5f};
    float ppu = 100;
    float border[4] = {0, 0, 0, 0};
    float scale = 1;     // drawing scale: sources may be authored at another size
    bool wrapX = false;  // shapes wrap around the left and right edges (tiling pictures)
    std::vector<Command> commands;
};

struct AtlasSource {
    std::string file;
    std::string name;
    float ppu = 100;
    int maxSize = 2048;
    std::map<std::string, std::vector<Command>> groups;
    std::vector<RegionSource> regions;
};

// Parses an atlas source; false with "file:line: message" in `error` on the first fault.
bool ParseAtlasSource(const std::string& text, const std::string& file, AtlasSource& out,
                      std::string& error);
bool LoadAtlasSource(const std::string& path, AtlasSource& out, std::string& error);

// Draws one region into an image of its size.
Image RenderRegion(const AtlasSource& atlas, const RegionSource& region);

}  // namespace ArtGen
