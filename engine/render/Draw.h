#pragma once
// The low-level drawing face shared by world rendering and the interface: textures,
// atlas sprites and geometry submitted per frame in screen pixels.
// Implemented on SDL_Renderer (SDL_RenderGeometry); works the same headless.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Texture;  // opaque GPU (or offscreen) texture

// One region of a texture atlas. Atlases are "<path>.json" + PNG in the data folder:
// {"image": "level.png", "regions": {"block": {"x":0,"y":0,"w":100,"h":100,
//  "pivot":[0.5,0.5], "ppu":100, "border":[l,b,r,t]}}}. A sprite is addressed as
// "<atlas path>/<region>", for example "Atlases/level/block".
struct SpriteFrame {
    const Texture* texture = nullptr;
    Rect uv;                 // normalised texture coordinates (y down, as in the image)
    Vec2 pixelSize;          // region size in pixels
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom left
    float pixelsPerUnit = 100;
    float border[4] = {0, 0, 0, 0};  // left, bottom, right, top in pixels (sliced images)
    std::string name;
    std::string path;  // "<atlas>/<region>" it was loaded from
    // Size in world units (pixel size / pixels per unit).
    Vec2 WorldSize() const { return pixelSize / pixelsPerUnit; }
    // The sprite at "<atlas>/<region>"; reported once and nullptr when missing.
    // A path naming a PNG of its own ("Backgrounds/bg_1") is the whole image.
    static std::shared_ptr<const SpriteFrame> Load(const std::string& path);
    // Every region of an atlas by name, in the atlas file's order (empty when missing).
    static std::vector<std::shared_ptr<const SpriteFrame>> LoadAtlas(const std::string& atlas);
};

// How submitted geometry mixes with what is below it.
enum class BlendMode { Alpha, Additive };

struct Vertex {
    Vec2 position;  // screen pixels, origin top left, y down
    Color color;
    Vec2 uv;
};

// Draw order: lower keys first; equal keys in submission order.
struct DrawKey {
    int pass = 0;  // 0 world, 100 interface canvases, 1000 overlays
    int sortingLayer = 0;
    int order = 0;
    bool operator<(const DrawKey& o) const {
        if (pass != o.pass) return pass < o.pass;
        if (sortingLayer != o.sortingLayer) return sortingLayer < o.sortingLayer;
        return order < o.order;
    }
};

namespace Draw {
// Whether frames are drawn at all. Headless runs switch drawing off between
// screenshots; the world and the interface then submit nothing.
void SetEnabled(bool on);
bool Enabled();
// Size of the frame being drawn in pixels (window or headless target).
Vec2 ScreenSize();
const Texture* WhiteTexture();
// Geometry for the current frame; sorted by key when the frame is presented.
void Submit(DrawKey key, const Texture* texture, const Vertex* vertices, int vertexCount,
            const int* indices, int indexCount);
// A textured quad from four corners (top left, top right, bottom right, bottom left).
void SubmitQuad(DrawKey key, const Texture* texture, const Vec2 corners[4], Rect uv, Color color);
// Clipping for interface scroll views; an empty rect switches clipping off.
void PushClip(DrawKey key, Rect screenRect);
void PopClip(DrawKey key);

// Additive and other blends; Submit above is Alpha.
void Submit(DrawKey key, const Texture* texture, BlendMode blend, const Vertex* vertices,
            int vertexCount, const int* indices, int indexCount);
// Starts a new frame's geometry (the render system calls it at the frame's start).
void BeginFrame();
// What the last drawn frame cost: geometry submissions and the draw calls they became.
struct Stats {
    int submissions = 0;
    int batches = 0;
    int vertices = 0;
    int textures = 0;  // distinct textures drawn
};
Stats LastFrameStats();
// Sorts and batches the submitted geometry without a device (benchmarks and tests).
Stats Prepare();
}  // namespace Draw

// A texture made from RGBA pixels in memory (procedural art, tests).
std::shared_ptr<Texture> CreateTexture(int width, int height, const unsigned char* rgba);

}  // namespace Engine
