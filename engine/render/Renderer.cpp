/*
 * Holds what renderers share: affine matrix maths, the values of sorting layers, the list of
 * enabled renderers and the per-frame cache of drawn transforms. A renderer enters the list in
 * OnEnable and leaves a null in OnDisable, which the next All() squeezes out. Drawn() builds an
 * object's matrix from its parent's or from the pose source and keeps it until NewFrame or
 * SetPoseSource empties the cache. This state is static and has no locks, so callers must stay on
 * one thread.
 */
#include "engine/render/Renderer.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace Engine {

Mat34 Mat34::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat34 r;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float rot[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                             {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                             {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    const float sc[3] = {s.x, s.y, s.z};
    const float tr[3] = {t.x, t.y, t.z};
    for (int i = 0; i < 3; ++i) {
        // Scales the columns, so scale applies before rotation: with s.x = 2 a point is stretched
        // along its own x axis, not the parent's.
        for (int j = 0; j < 3; ++j) r.m[i][j] = rot[i][j] * sc[j];
        r.m[i][3] = tr[i];
    }
    return r;
}

Mat34 Mat34::operator*(const Mat34& o) const {
    Mat34 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            // The bottom row that is not stored counts as 0 0 0 1, so just the last column picks
            // up this matrix's translation.
            if (j == 3) v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

// ---- sorting layers ----

namespace {

struct LayerTable {
    std::vector<std::string> names{"Background", "Ground",    "Default", "Decoration", "Block",
                                   "Object",     "Character", "Effect",  "Foreground"};
    std::unordered_map<std::string, int> values;
    std::unordered_set<std::string> reported;
    void Rebuild() {
        values.clear();
        int def = 0;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == "Default") def = static_cast<int>(i);
        // Values are distances from "Default": in the built-in table it has index 2, so
        // "Background" is -2 and "Foreground" is 6. A repeated name takes its last position.
        for (size_t i = 0; i < names.size(); ++i) values[names[i]] = static_cast<int>(i) - def;
        // Has an effect only when the names lack "Default"; def is 0 then, so the first layer has
        // value 0 too.
        values.emplace("Default", 0);
    }
};

LayerTable& Table() {
    static LayerTable t = [] {
        LayerTable x;
        x.Rebuild();
        return x;
    }();
    return t;
}

}  // namespace

namespace SortingLayers {
const std::vector<std::string>& Names() { return Table().names; }
void SetNames(std::vector<std::string> backToFront) {
    Table().names = std::move(backToFront);
    Table().Rebuild();
}
int ValueOf(const std::string& name) {
    auto& t = Table();
    auto it = t.values.find(name);
    if (it != t.values.end()) return it->second;
    if (!name.empty() && t.reported.insert(name).second)
        Log::Error("sorting layer \"" + name + "\" is unknown; drawn in \"Default\"");
    return 0;
}
}  // namespace SortingLayers

// ---- registry ----

namespace {
// In enable order; a disabled renderer leaves a hole that the next All() closes, so
// that tearing down a scene costs time linear in its renderers.
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> all;
    return all;
}
size_t holes = 0;
}  // namespace

// registryIndex_ is left at -1, so the copy is not in the list until its own OnEnable runs.
Renderer::Renderer(const Renderer& o)
    : Component(o), sortingLayerName(o.sortingLayerName), sortingOrder(o.sortingOrder) {}

Renderer::~Renderer() {
    if (registryIndex_ >= 0) OnDisable();
}

void Renderer::OnEnable() {
    if (registryIndex_ >= 0) return;
    registryIndex_ = static_cast<int>(Enabled().size());
    Enabled().push_back(this);
}

void Renderer::OnDisable() {
    if (registryIndex_ < 0) return;
    Enabled()[static_cast<size_t>(registryIndex_)] = nullptr;
    ++holes;
    registryIndex_ = -1;
}

const std::vector<Renderer*>& Renderer::All() {
    auto& all = Enabled();
    if (holes == 0) return all;
    // Keeps enable order: equal sorting keys draw in that order.
    size_t keep = 0;
    for (Renderer* r : all)
        if (r) {
            // The index must follow the move, since OnDisable clears the entry it names.
            r->registryIndex_ = static_cast<int>(keep);
            all[keep++] = r;
        }
    all.resize(keep);
    holes = 0;
    return all;
}

// ---- drawn transforms ----

namespace RenderTransforms {
namespace {
PoseSource& Source() {
    static PoseSource source;
    return source;
}
std::unordered_map<const GameObject*, Mat34>& Memo() {
    static std::unordered_map<const GameObject*, Mat34> memo;
    return memo;
}
}  // namespace

PoseSource CurrentPoseSource() { return Source(); }

void SetPoseSource(PoseSource source) {
    Source() = std::move(source);
    Memo().clear();
}

void NewFrame() { Memo().clear(); }

const Mat34& Drawn(const GameObject* obj) {
    static const Mat34 identity;
    if (!obj) return identity;
    auto& memo = Memo();
    auto it = memo.find(obj);
    if (it != memo.end()) return it->second;
    const Transform& t = obj->transform();
    Vec3 pos;
    Quat rot;
    Mat34 m;
    auto& source = Source();
    // A source pose is taken as the world pose, so the parent's matrix is left out and scale comes
    // from lossyScale. Children without a pose of their own still follow, as they build on this
    // result.
    if (source && source(*obj, pos, rot)) {
        m = Mat34::TRS(pos, rot, t.lossyScale());
    } else {
        Mat34 local = Mat34::TRS(t.localPosition(), t.localRotation(), t.localScale());
        m = obj->parent() ? Drawn(obj->parent()) * local : local;
    }
    // References into the map survive later inserts, so the result holds until the cache is
    // cleared.
    return memo.emplace(obj, m).first->second;
}
}  // namespace RenderTransforms

}  // namespace Engine
