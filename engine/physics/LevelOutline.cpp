// The level outline: resting solid static pieces joined into smooth one-sided edges.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace Engine::PhysicsImpl {

// Pairs of tag and layer are numbered in order of first use: the first gets 0, the next new one 1.
// NewWorld leaves classes_ alone, so an id keeps its meaning after the world is recreated.
int PhysicsWorld::ClassOf(const GameObject& obj) {
    auto key = std::make_pair(obj.tag, obj.layer);
    auto it = classes_.find(key);
    if (it != classes_.end()) return it->second;
    int id = static_cast<int>(classes_.size());
    classes_.emplace(key, id);
    return id;
}

// Finds the merged pieces whose boxes come within kJoin of r's box, r itself left out. r has to be
// an element of colliders_, because its slot is worked out from its address. Boxes may meet where
// the polygons do not, so callers get candidates rather than proven contacts.
std::vector<int> PhysicsWorld::Neighbours(const ColliderRec& r) {
    std::vector<int> out;
    int self = static_cast<int>(&r - colliders_.data());
    const float e = PhysicsOutline::kJoin;
    ForCells(r.lo, r.hi, [&](int64_t key) {
        auto it = grid_.find(key);
        if (it == grid_.end()) return;
        for (int s : it->second) {
            if (s == self) continue;
            const ColliderRec& o = colliders_[static_cast<size_t>(s)];
            if (o.lo.x > r.hi.x + e || o.hi.x < r.lo.x - e || o.lo.y > r.hi.y + e ||
                o.hi.y < r.lo.y - e)
                continue;
            out.push_back(s);
        }
    });
    // A piece that shares several cells with r was collected once per cell. Equal ids end up side
    // by side, which std::unique needs, and the order no longer depends on the grid or on slot
    // numbers.
    std::sort(out.begin(), out.end(), [&](int a, int b) {
        return colliders_[static_cast<size_t>(a)].id < colliders_[static_cast<size_t>(b)].id;
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The flag keeps a piece from being listed twice. The id goes along with the slot so that
// RebuildOutlines can tell when the slot has passed to another collider.
void PhysicsWorld::MarkOutline(int slot) {
    ColliderRec& r = colliders_[static_cast<size_t>(slot)];
    if (r.outlineDirty) return;
    r.outlineDirty = true;
    outlineDirty_.push_back({slot, r.id});
}

void PhysicsWorld::Merge(int slot, const ColliderShape& world) {
    ColliderRec& r = colliders_[static_cast<size_t>(slot)];
    GameObject& obj = *r.comp->gameObject();
    r.merged = true;
    r.worldPoly = world.points;
    // These bounds choose the grid cells here and are used again by Unmerge to find the same
    // cells, so they must not change while the piece is merged.
    PhysicsGeometry::ShapeBounds(world, r.lo, r.hi);
    r.layer = obj.layer;
    r.classId = ClassOf(obj);
    r.built = true;
    r.builtTrigger = false;
    ForCells(r.lo, r.hi, [&](int64_t key) { grid_[key].push_back(slot); });
    // Solid stand-ins for queries; they never make contacts.
    AddShapeFixtures(r.proxyFixtures, levelBody_, world, FixtureDef(slot, Kind::Proxy, true));
    MarkOutline(slot);
    // The new piece can cover faces its neighbours showed until now, so their outlines are due as
    // well.
    for (int n : Neighbours(r)) MarkOutline(n);
}

// The reverse of Merge. Neighbours are marked because faces this piece covered may show again. The
// piece may itself still be listed in outlineDirty_; RebuildOutlines then sees merged unset and
// makes no edges for it.
void PhysicsWorld::Unmerge(ColliderRec& r) {
    int slot = static_cast<int>(&r - colliders_.data());
    for (int n : Neighbours(r)) MarkOutline(n);
    ForCells(r.lo, r.hi, [&](int64_t key) {
        auto it = grid_.find(key);
        if (it == grid_.end()) return;
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), slot), v.end());
        if (v.empty()) grid_.erase(it);
    });
    for (b2Fixture* f : r.outlineFixtures) DropLevelFixture(f);
    for (b2Fixture* f : r.proxyFixtures) DropLevelFixture(f);
    r.outlineFixtures.clear();
    r.proxyFixtures.clear();
    r.outline.clear();
    r.merged = false;
    r.built = false;
}

// Works in two passes over the dirty pieces. The first recomputes all their outlines and the
// second creates the edges, since the ghost vertices of one piece are read from the outlines of
// its neighbours, which have to be up to date by then.
void PhysicsWorld::RebuildOutlines() {
    if (outlineDirty_.empty()) return;
    std::vector<int> list;
    for (Ref2 d : outlineDirty_) {
        ColliderRec& r = colliders_[static_cast<size_t>(d.slot)];
        if (!r.alive || r.id != d.id) continue;
        // Cleared for pieces that are no longer merged too; otherwise MarkOutline would ignore
        // them after a later Merge.
        r.outlineDirty = false;
        if (r.merged) list.push_back(d.slot);
    }
    outlineDirty_.clear();
    std::vector<PhysicsOutline::Piece> pieces;
    for (int s : list) {
        ColliderRec& r = colliders_[static_cast<size_t>(s)];
        pieces.clear();
        for (int n : Neighbours(r)) {
            const ColliderRec& o = colliders_[static_cast<size_t>(n)];
            pieces.push_back({&o.worldPoly, o.id});
        }
        r.outline = PhysicsOutline::VisibleBoundary({&r.worldPoly, r.id}, pieces);
    }
    std::vector<const Segment*> around;
    for (int s : list) {
        ColliderRec& r = colliders_[static_cast<size_t>(s)];
        for (b2Fixture* f : r.outlineFixtures) DropLevelFixture(f);
        r.outlineFixtures.clear();
        // Holds pointers into the outline vectors, which stay valid because no outline is changed
        // in this second pass.
        around.clear();
        for (const Segment& seg : r.outline) around.push_back(&seg);
        for (int n : Neighbours(r))
            for (const Segment& seg : colliders_[static_cast<size_t>(n)].outline)
                around.push_back(&seg);
        b2FixtureDef def = FixtureDef(s, Kind::Outline, false);
        b2FixtureDef roundDef = FixtureDef(s, Kind::RoundOutline, false);
        for (const Segment& seg : r.outline) {
            Vec2 before, after;
            PhysicsOutline::Ghosts(seg, around, before, after);
            b2EdgeShape edge;
            // A one-sided edge in Box2D collides on the right of its direction. Segments have
            // their solid on the left, so the order a, b faces the open side; swapping them would
            // let bodies through.
            edge.SetOneSided(B(before), B(seg.a), B(seg.b), B(after));
            def.shape = &edge;
            r.outlineFixtures.push_back(CreateLevelFixture(def));
            PhysicsOutline::Ghosts(seg, around, before, after, PhysicsOutline::Seam::Straight);
            b2EdgeShape roundEdge;
            roundEdge.SetOneSided(B(before), B(seg.a), B(seg.b), B(after));
            roundDef.shape = &roundEdge;
            r.outlineFixtures.push_back(CreateLevelFixture(roundDef));
        }
    }
}

}  // namespace Engine::PhysicsImpl
