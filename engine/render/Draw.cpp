// The frame's geometry queue: submissions are kept with their keys, sorted when the
// frame is drawn, and merged into one SDL_RenderGeometry call per run of equal
// texture, blend and clip.
#include "engine/render/Draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_set>

#include "engine/render/Texture.h"

namespace Engine {

namespace {

SDL_Renderer* gRenderer = nullptr;
Vec2 gScreen{1280, 720};

enum class CmdKind : uint8_t { Geometry, PushClip, PopClip };

// A clip change or a run of geometry with one texture and blend mode: what the frame
// draws, submitted one per command and merged into batches when prepared.
struct Batch {
    CmdKind kind;
    const Texture* texture;
    BlendMode blend;
    Rect clip;
    // In a queued command these ranges address Queue::vertices and Queue::indices; in a prepared
    // batch they address sdlVertices and sdlIndices.
    uint32_t vStart, vCount, iStart, iCount;
};

struct Command {
    DrawKey key;
    Batch b;
};

struct Queue {
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Batch> batches;  // prepared
    std::vector<SDL_Vertex> sdlVertices;
    std::vector<int> sdlIndices;
    Draw::Stats stats;
};

Queue& Q() {
    static Queue q;
    return q;
}

inline Uint8 Channel(float c) {
    c = c < 0 ? 0 : (c > 1 ? 1 : c);
    // Adding 0.5 rounds to nearest, since the cast truncates: 0.5 becomes 127.5, then 128.
    return static_cast<Uint8>(c * 255.0f + 0.5f);
}

}  // namespace

namespace Draw {

namespace {
bool gDrawingEnabled = true;
}
void SetEnabled(bool on) { gDrawingEnabled = on; }
bool Enabled() { return gDrawingEnabled; }

Vec2 ScreenSize() { return gScreen; }

const Texture* WhiteTexture() {
    // One object for the whole run, so untextured submissions share a texture address and can
    // merge in Prepare.
    static Texture white(nullptr, "white");
    return &white;
}

void BeginFrame() {
    auto& q = Q();
    // Clearing keeps the vectors' capacity, so later frames reuse the memory. The prepared batches
    // stay as they are until the next Prepare.
    q.commands.clear();
    q.vertices.clear();
    q.indices.clear();
}

void Submit(DrawKey key, const Texture* texture, BlendMode blend, const Vertex* vertices,
            int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices) return;
    auto& q = Q();
    // The vertex and index starts are taken before anything is appended. The index count is filled
    // in after the copy, because indices outside the vertex range are not kept.
    Command c{key,
              {CmdKind::Geometry,
               texture ? texture : WhiteTexture(),
               blend,
               {},
               static_cast<uint32_t>(q.vertices.size()),
               static_cast<uint32_t>(vertexCount),
               static_cast<uint32_t>(q.indices.size()),
               0}};
    // Vertices are copied, so the caller's arrays need not outlive the call. The indices still
    // count from this submission's first vertex; Prepare rebases them.
    q.vertices.insert(q.vertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= 0 && indices[i] < vertexCount) q.indices.push_back(indices[i]);
    c.b.iCount = static_cast<uint32_t>(q.indices.size()) - c.b.iStart;
    q.commands.push_back(c);
}

void Submit(DrawKey key, const Texture* texture, const Vertex* vertices, int vertexCount,
            const int* indices, int indexCount) {
    Submit(key, texture, BlendMode::Alpha, vertices, vertexCount, indices, indexCount);
}

void SubmitQuad(DrawKey key, const Texture* texture, const Vec2 corners[4], Rect uv, Color color) {
    Vertex v[4] = {{corners[0], color, {uv.x, uv.y}},
                   {corners[1], color, {uv.x + uv.width, uv.y}},
                   {corners[2], color, {uv.x + uv.width, uv.y + uv.height}},
                   {corners[3], color, {uv.x, uv.y + uv.height}}};
    // Two triangles that share the diagonal from top left to bottom right.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Submit(key, texture, v, 4, idx, 6);
}

static void PushClipCommand(DrawKey key, CmdKind kind, Rect r) {
    auto& q = Q();
    // Clip changes are sorted together with the geometry, so a push and its pop enclose just what
    // sorts between them. With equal keys the order of the calls decides.
    q.commands.push_back({key, {kind, nullptr, BlendMode::Alpha, r, 0, 0, 0, 0}});
}

void PushClip(DrawKey key, Rect screenRect) { PushClipCommand(key, CmdKind::PushClip, screenRect); }
void PopClip(DrawKey key) { PushClipCommand(key, CmdKind::PopClip, {}); }

Stats Prepare() {
    auto& q = Q();
    // The sort must be stable, or submissions with equal keys could swap and overlap wrongly. Only
    // the commands move; their vertices and indices stay put and are found through the start
    // offsets.
    std::stable_sort(q.commands.begin(), q.commands.end(),
                     [](const Command& a, const Command& b) { return a.key < b.key; });
    q.batches.clear();
    // Sized once for all vertices, as the loop below writes each submission's vertices at
    // `written`. The number of indices differs from nothing submitted, so they are simply
    // appended.
    q.sdlVertices.resize(q.vertices.size());
    q.sdlIndices.clear();
    q.sdlIndices.reserve(q.indices.size());
    Stats st;
    std::unordered_set<const Texture*> textures;
    uint32_t written = 0;
    for (const Command& cmd : q.commands) {
        const Batch& c = cmd.b;
        if (c.kind != CmdKind::Geometry) {
            // A clip entry at the back of the list also stops the next geometry from merging with
            // what came before the clip change.
            q.batches.push_back(c);
            continue;
        }
        ++st.submissions;
        // Only the batch just before is considered. Joining an earlier one would draw this
        // geometry beneath whatever lies between, so textures that alternate A, B, A give three
        // batches.
        bool merge = !q.batches.empty() && q.batches.back().kind == CmdKind::Geometry &&
                     q.batches.back().texture == c.texture && q.batches.back().blend == c.blend;
        if (!merge) {
            q.batches.push_back({CmdKind::Geometry,
                                 c.texture,
                                 c.blend,
                                 {},
                                 written,
                                 0,
                                 static_cast<uint32_t>(q.sdlIndices.size()),
                                 0});
            textures.insert(c.texture);
        }
        auto& b = q.batches.back();
        // Indices count from the batch's first vertex, because the draw call gets a pointer to
        // that vertex. If a batch starts at 100 and a second quad is written at 104, base is 4 and
        // the quad's 0,1,2,0,2,3 become 4,5,6,4,6,7.
        uint32_t base = written - b.vStart;
        for (uint32_t i = 0; i < c.vCount; ++i) {
            const Vertex& v = q.vertices[c.vStart + i];
            SDL_Vertex& s = q.sdlVertices[written + i];
            s.position = {v.position.x, v.position.y};
            s.color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b),
                       Channel(v.color.a)};
            s.tex_coord = {v.uv.x, v.uv.y};
        }
        for (uint32_t i = 0; i < c.iCount; ++i)
            q.sdlIndices.push_back(static_cast<int>(base) + q.indices[c.iStart + i]);
        written += c.vCount;
        b.vCount += c.vCount;
        b.iCount += c.iCount;
    }
    // Clip changes sit in the same list but are not draw calls, so they are not counted.
    for (auto& b : q.batches)
        if (b.kind == CmdKind::Geometry) ++st.batches;
    st.vertices = static_cast<int>(written);
    st.textures = static_cast<int>(textures.size());
    q.stats = st;
    return st;
}

Stats LastFrameStats() { return Q().stats; }

namespace detail {

void SetRenderer(SDL_Renderer* renderer, Vec2 screenSize) {
    // SDL textures belong to the renderer that created them, so they are released before another
    // renderer takes over, while gRenderer still names the old one.
    if (gRenderer && gRenderer != renderer) ReleaseDeviceTextures();
    gRenderer = renderer;
    gScreen = screenSize;
}

SDL_Renderer* CurrentRenderer() { return gRenderer; }
void SetScreenSize(Vec2 size) { gScreen = size; }

// Big triangles and triangles reaching off screen are split and clipped to the frame
// before they reach the renderer: the software renderer (headless runs) drew parts of
// large background tiles with the wrong texture or not at all.
namespace {
SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    auto lerp8 = [t](Uint8 x, Uint8 y) {
        // The difference is taken in float, so it may be negative; lround then gives the nearest
        // channel value.
        return static_cast<Uint8>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    SDL_Vertex v;
    v.position = {lerp(a.position.x, b.position.x), lerp(a.position.y, b.position.y)};
    v.color = {lerp8(a.color.r, b.color.r), lerp8(a.color.g, b.color.g),
               lerp8(a.color.b, b.color.b), lerp8(a.color.a, b.color.a)};
    v.tex_coord = {lerp(a.tex_coord.x, b.tex_coord.x), lerp(a.tex_coord.y, b.tex_coord.y)};
    return v;
}

// Sutherland-Hodgman against the four sides of [lo, hi]; the result as a fan.
void ClipTriangle(const SDL_Vertex* tri, SDL_FPoint lo, SDL_FPoint hi,
                  std::vector<SDL_Vertex>& outV, std::vector<int>& outI) {
    // The polygon is cut by one side at a time, and the result of each cut is the input of the
    // next. It ends early once nothing is left.
    std::vector<SDL_Vertex> poly(tri, tri + 3), next;
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        // Signed distance to the current side, positive towards the inside.
        auto dist = [&](const SDL_Vertex& v) {
            switch (side) {
                case 0:
                    return v.position.x - lo.x;
                case 1:
                    return hi.x - v.position.x;
                case 2:
                    return v.position.y - lo.y;
                default:
                    return hi.y - v.position.y;
            }
        };
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& a = poly[i];
            const SDL_Vertex& b = poly[(i + 1) % poly.size()];
            float da = dist(a), db = dist(b);
            if (da >= 0) next.push_back(a);
            // The edge crosses the side, so the crossing point is added. The signs differ, so da -
            // db cannot be zero. With lo.x = -64 and an edge from x = -100 to 100, da is -36 and
            // db 164, so t is 0.18 and the new point lies at -64.
            if ((da >= 0) != (db >= 0)) next.push_back(Mix(a, b, da / (da - db)));
        }
        poly.swap(next);
    }
    if (poly.size() < 3) return;
    int base = static_cast<int>(outV.size());
    outV.insert(outV.end(), poly.begin(), poly.end());
    // A triangle cut by a rectangle stays convex, so a fan from its first point covers it: five
    // points give three triangles.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        outI.push_back(base);
        outI.push_back(base + static_cast<int>(i));
        outI.push_back(base + static_cast<int>(i) + 1);
    }
}

// Large triangles are split into four before clipping: the software renderer
// drops parts of big textured triangles.
void Subdivide(const SDL_Vertex* tri, SDL_FPoint lo, SDL_FPoint hi, std::vector<SDL_Vertex>& outV,
               std::vector<int>& outI, int depth) {
    float minx = std::min({tri[0].position.x, tri[1].position.x, tri[2].position.x});
    float maxx = std::max({tri[0].position.x, tri[1].position.x, tri[2].position.x});
    float miny = std::min({tri[0].position.y, tri[1].position.y, tri[2].position.y});
    float maxy = std::max({tri[0].position.y, tri[1].position.y, tri[2].position.y});
    // Tested again at each level of the recursion, so pieces wholly outside are dropped before
    // they are split further.
    if (maxx < lo.x || minx > hi.x || maxy < lo.y || miny > hi.y) return;
    // Each split halves the bounding box: 1000 pixels become 500, then 250, which is small enough.
    // The depth limit caps one triangle at 256 pieces; a box wider than 4096 pixels therefore ends
    // with pieces above 256.
    if (depth < 4 && (maxx - minx > 256 || maxy - miny > 256)) {
        SDL_Vertex m01 = Mix(tri[0], tri[1], 0.5f), m12 = Mix(tri[1], tri[2], 0.5f),
                   m20 = Mix(tri[2], tri[0], 0.5f);
        // Three corner triangles and the middle one, cut at the edge midpoints. All four keep the
        // winding of the original.
        const SDL_Vertex parts[4][3] = {
            {tri[0], m01, m20}, {m01, tri[1], m12}, {m20, m12, tri[2]}, {m01, m12, m20}};
        for (auto& p : parts) Subdivide(p, lo, hi, outV, outI, depth + 1);
        return;
    }
    bool inside = minx >= lo.x && maxx <= hi.x && miny >= lo.y && maxy <= hi.y;
    if (inside) {
        int base = static_cast<int>(outV.size());
        outV.insert(outV.end(), tri, tri + 3);
        outI.insert(outI.end(), {base, base + 1, base + 2});
    } else {
        ClipTriangle(tri, lo, hi, outV, outI);
    }
}

// Draws indexed triangles, clipping only those that reach well outside the frame.
void RenderClipped(SDL_Renderer* r, SDL_Texture* tex, const SDL_Vertex* v, int vCount,
                   const int* idx, int iCount, Vec2 screen) {
    // Vertices up to 64 pixels beyond the frame count as inside, so geometry that slightly
    // overlaps the border is not cut.
    const float margin = 64;
    SDL_FPoint lo{-margin, -margin}, hi{screen.x + margin, screen.y + margin};
    auto outside = [&](const SDL_Vertex& p) {
        return p.position.x < lo.x || p.position.y < lo.y || p.position.x > hi.x ||
               p.position.y > hi.y;
    };
    // One vertex outside or one big triangle sends the whole batch down the splitting path;
    // otherwise it is drawn as it stands with its shared vertices.
    bool any = false;
    for (int i = 0; i < vCount && !any; ++i) any = outside(v[i]);
    auto big = [](const SDL_Vertex* t) {
        float minx = std::min({t[0].position.x, t[1].position.x, t[2].position.x});
        float maxx = std::max({t[0].position.x, t[1].position.x, t[2].position.x});
        float miny = std::min({t[0].position.y, t[1].position.y, t[2].position.y});
        float maxy = std::max({t[0].position.y, t[1].position.y, t[2].position.y});
        return maxx - minx > 512 || maxy - miny > 512;
    };
    for (int t = 0; t + 2 < iCount && !any; t += 3) {
        SDL_Vertex tri[3] = {v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]};
        any = big(tri);
    }
    if (!any) {
        SDL_RenderGeometry(r, tex, v, vCount, idx, iCount);
        return;
    }
    // Kept between calls to reuse their memory, so this function must not run on two threads at
    // once.
    static std::vector<SDL_Vertex> outV;
    static std::vector<int> outI;
    outV.clear();
    outI.clear();
    for (int t = 0; t + 2 < iCount; t += 3) {
        SDL_Vertex tri[3] = {v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]};
        Subdivide(tri, lo, hi, outV, outI, 0);
    }
    // Nothing is left when all triangles lie outside the bounds.
    if (!outI.empty())
        SDL_RenderGeometry(r, tex, outV.data(), static_cast<int>(outV.size()), outI.data(),
                           static_cast<int>(outI.size()));
}
}  // namespace

void Render() {
    // Runs before the renderer check, so the frame's statistics are updated even without a device.
    Prepare();
    auto& q = Q();
    if (!gRenderer) return;
    // Images first drawn in this frame are uploaded largest first: an image's decoded
    // pixels and its renderer copy exist together for a moment, and that moment costs
    // least while few other copies exist.
    std::vector<const Texture*> uploads;
    for (const auto& b : q.batches)
        if (b.kind == CmdKind::Geometry && b.texture && b.texture->NeedsUpload(gRenderer))
            uploads.push_back(b.texture);
    std::sort(uploads.begin(), uploads.end(), [](const Texture* a, const Texture* b) {
        long sa = static_cast<long>(a->width()) * a->height();
        long sb = static_cast<long>(b->width()) * b->height();
        // The address breaks ties between images of equal size, which puts repeats of one texture
        // side by side; std::unique removes only neighbours. std::less gives a total order even
        // for unrelated pointers.
        return sa != sb ? sa > sb : std::less<const Texture*>()(a, b);
    });
    uploads.erase(std::unique(uploads.begin(), uploads.end()), uploads.end());
    for (const Texture* t : uploads) t->Get(gRenderer);
    std::vector<SDL_Rect> clips;
    auto applyClip = [&] {
        if (clips.empty())
            SDL_RenderSetClipRect(gRenderer, nullptr);
        else
            SDL_RenderSetClipRect(gRenderer, &clips.back());
    };
    for (const auto& b : q.batches) {
        if (b.kind == CmdKind::PushClip) {
            if (b.clip.width <= 0 || b.clip.height <= 0) {
                // An empty rect pushes the whole frame, not intersected with the outer clip. It
                // still takes a place on the stack, so its PopClip removes this entry and the
                // outer clip returns.
                clips.push_back({0, 0, static_cast<int>(gScreen.x), static_cast<int>(gScreen.y)});
            } else {
                SDL_Rect r{static_cast<int>(std::floor(b.clip.x)),
                           static_cast<int>(std::floor(b.clip.y)),
                           static_cast<int>(std::ceil(b.clip.width)),
                           static_cast<int>(std::ceil(b.clip.height))};
                if (!clips.empty()) {
                    SDL_Rect out;
                    // Clips that do not overlap leave a zero-sized area, and further non-empty
                    // clips nested in it stay zero-sized too.
                    if (!SDL_IntersectRect(&r, &clips.back(), &out)) out = {r.x, r.y, 0, 0};
                    r = out;
                }
                clips.push_back(r);
            }
            applyClip();
            continue;
        }
        if (b.kind == CmdKind::PopClip) {
            // A pop without a matching push changes nothing.
            if (!clips.empty()) clips.pop_back();
            applyClip();
            continue;
        }
        SDL_Texture* tex = b.texture ? b.texture->Get(gRenderer) : nullptr;
        // The white texture may be drawn without an SDL texture, as plain vertex colour. Other
        // textures without one are skipped, as they would show up as solid shapes.
        if (b.texture && !b.texture->isWhite() && !tex) continue;
        SDL_BlendMode mode =
            b.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // SDL takes the blend mode from the texture when there is one and from the renderer's draw
        // state otherwise, so both are set.
        if (tex) SDL_SetTextureBlendMode(tex, mode);
        SDL_SetRenderDrawBlendMode(gRenderer, mode);
        RenderClipped(gRenderer, tex, q.sdlVertices.data() + b.vStart, static_cast<int>(b.vCount),
                      q.sdlIndices.data() + b.iStart, static_cast<int>(b.iCount), gScreen);
    }
    // A push left without its pop must not go on clipping what is drawn after this.
    if (!clips.empty()) SDL_RenderSetClipRect(gRenderer, nullptr);
}

}  // namespace detail
}  // namespace Draw
}  // namespace Engine
